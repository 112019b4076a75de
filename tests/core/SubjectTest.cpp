#include "core/Subject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observer.h"
#include "core/SubjectThreaded.h"

namespace {

struct Call {
  std::string observer;
  CSubject* subject;
  unsigned int code;
  bool operator==(const Call&) const = default;
};

// Records every call into a shared log; an optional action runs inside the call.
class CRecorder : public CObserver {
 public:
  CRecorder(std::string name, std::vector<Call>& log) : m_name(std::move(name)), m_log(log) {}
  void UpdateObserver(CSubject* subject, unsigned int code) override {
    m_log.push_back({m_name, subject, code});
    if (on_update) on_update(subject, code);
  }
  std::function<void(CSubject*, unsigned int)> on_update;

 private:
  std::string m_name;
  std::vector<Call>& m_log;
};

// Counts digest computations and detaches.
class CCountingSubject : public CSubject {
 public:
  void Detach(CObserver* observer) override {
    ++detaches;
    CSubject::Detach(observer);
  }
  CDigest CalculateDigest() const override {
    ++calculations;
    return CSubject::CalculateDigest();
  }
  int detaches = 0;
  mutable int calculations = 0;
};

std::vector<std::string> Names(const std::vector<Call>& log) {
  std::vector<std::string> names;
  for (const Call& c : log) names.push_back(c.observer);
  return names;
}

}  // namespace

TEST(Subject, NotifyCallsObserversLastAttachedFirstThenMarksDigestStale) {
  std::vector<Call> log;
  CCountingSubject subject;
  CRecorder first("first", log), second("second", log), third("third", log);

  subject.Notify(4);  // no observers: nothing called, digest stale
  EXPECT_TRUE(log.empty());
  subject.GetDigest();
  subject.GetDigest();
  EXPECT_EQ(subject.calculations, 1);

  first.AddSubject(&subject);
  second.AddSubject(&subject);
  third.AddSubject(&subject);
  subject.Notify(4);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"third", "second", "first"}));
  for (const Call& c : log) {
    EXPECT_EQ(c.subject, &subject);
    EXPECT_EQ(c.code, 4u);
  }
  EXPECT_TRUE(subject.GetStale());
  subject.GetDigest();
  EXPECT_EQ(subject.calculations, 2);
}

TEST(Subject, AddsAreCountedSoOneObserverIsCalledOnceAndKeptUntilTheLastRemove) {
  std::vector<Call> log;
  CCountingSubject subject;
  CRecorder twice("twice", log), other("other", log);
  twice.AddSubject(&subject);
  other.AddSubject(&subject);
  twice.AddSubject(&subject);  // as through a second list
  EXPECT_EQ(subject.GetObservers(), (std::vector<CObserver*>{&twice, &other}));

  subject.Notify(0);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"other", "twice"}));

  twice.RemoveSubject(&subject);  // one list rebuilt: the other still follows it
  EXPECT_TRUE(twice.IsSubject(&subject));
  EXPECT_EQ(subject.detaches, 0);
  log.clear();
  subject.Notify(0);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"other", "twice"}));

  twice.RemoveSubject(&subject);
  EXPECT_EQ(subject.GetObservers(), (std::vector<CObserver*>{&other}));
  EXPECT_FALSE(twice.IsSubject(&subject));
  EXPECT_EQ(subject.detaches, 1);

  // A subject not in the set is not asked to detach.
  twice.RemoveSubject(&subject);
  EXPECT_EQ(subject.detaches, 1);

  // A bare attach counts as one add; RemoveAllSubjects drops a link whatever its count.
  subject.Attach(&twice);
  twice.AddSubject(&subject);
  twice.RemoveSubject(&subject);
  EXPECT_TRUE(twice.IsSubject(&subject));
  twice.AddSubject(&subject);
  twice.RemoveAllSubjects();
  EXPECT_EQ(subject.GetObservers(), (std::vector<CObserver*>{&other}));
  EXPECT_FALSE(twice.IsSubject(&subject));
}

TEST(Subject, ObserverRemovingItselfDuringNotifyIsNotCalledAgain) {
  std::vector<Call> log;
  CSubject subject;
  CRecorder a("a", log), b("b", log), leaver("leaver", log), d("d", log);
  a.AddSubject(&subject);
  leaver.AddSubject(&subject);
  b.AddSubject(&subject);
  subject.Attach(&leaver);  // a second entry, earlier in the list: must not be called a second time
  d.AddSubject(&subject);
  leaver.on_update = [&](CSubject* s, unsigned int) { leaver.RemoveSubject(s); };

  subject.Notify(3);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"d", "leaver", "b", "a"}));
  log.clear();
  subject.Notify(3);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"d", "b", "a"}));
}

TEST(Subject, ObserverDetachingOrDestroyingOneStillToBeCalledIsSafe) {
  std::vector<Call> log;
  CSubject subject;
  CRecorder a("a", log);
  auto doomed = std::make_unique<CRecorder>("doomed", log);
  CRecorder killer("killer", log);
  a.AddSubject(&subject);
  doomed->AddSubject(&subject);
  killer.AddSubject(&subject);
  killer.on_update = [&](CSubject*, unsigned int) { doomed.reset(); };

  subject.Notify(5);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"killer", "a"}));
  EXPECT_EQ(subject.GetObservers(), (std::vector<CObserver*>{&a, &killer}));
}

TEST(Subject, DestroyedSubjectReleasesEveryEntryAndDetachesBothWays) {
  std::vector<Call> log;
  CRecorder once("once", log), twice("twice", log);
  CSubject* address = nullptr;
  {
    CSubject subject;
    address = &subject;
    once.AddSubject(&subject);
    twice.AddSubject(&subject);
    subject.Attach(&twice);  // a second entry
  }
  ASSERT_EQ(log.size(), 3u);
  for (const Call& c : log) {
    EXPECT_EQ(c.code, CSubject::c_notify_release);
    EXPECT_EQ(c.subject, address);
  }
  EXPECT_FALSE(once.IsSubject(address));
  EXPECT_FALSE(twice.IsSubject(address));
}

namespace {

// A subject that owns others, as a mirror owns the mirrors below it; each records, while it is
// whole, the order in which it was released.
class COwningSubject : public CSubject {
 public:
  COwningSubject(std::string name, std::vector<std::string>& order) : m_name(std::move(name)), m_order(order) {}
  ~COwningSubject() override {
    m_order.push_back("destroyed " + m_name);
    children.clear();
  }
  const std::string& Name() const { return m_name; }
  std::vector<std::unique_ptr<COwningSubject>> children;

 protected:
  void ReleaseOwned() override {
    m_order.push_back("released " + m_name);
    for (auto& child : children) child->Release();
  }

 private:
  std::string m_name;
  std::vector<std::string>& m_order;
};

}  // namespace

// The observers of a subject and of everything it owns hear the release code before anything of it
// is destroyed, parents before children; each once, with the subject's own type still there.
TEST(Subject, ReleaseTellsTheObserversOfTheWholeTreeWhileItIsWholeAndOnlyOnce) {
  std::vector<std::string> order;
  std::vector<Call> log;
  auto root = std::make_unique<COwningSubject>("root", order);
  root->children.push_back(std::make_unique<COwningSubject>("a", order));
  root->children.push_back(std::make_unique<COwningSubject>("b", order));
  root->children[0]->children.push_back(std::make_unique<COwningSubject>("a1", order));
  CRecorder watcher("watcher", log);
  // What the observer finds of each subject as it hears of its release.
  std::vector<std::string> seen;
  watcher.on_update = [&](CSubject* subject, unsigned int code) {
    if (code != CSubject::c_notify_release) return;
    auto* whole = dynamic_cast<COwningSubject*>(subject);
    seen.push_back(whole ? whole->Name() : "a subject half destroyed");
    order.push_back("heard " + (whole ? whole->Name() : std::string("?")));
  };
  for (CSubject* subject : {static_cast<CSubject*>(root.get()), static_cast<CSubject*>(root->children[0].get()),
                            static_cast<CSubject*>(root->children[0]->children[0].get()),
                            static_cast<CSubject*>(root->children[1].get())})
    watcher.AddSubject(subject);
  watcher.AddSubject(root.get());  // counted twice: still one call

  root->Release();
  EXPECT_EQ(order, (std::vector<std::string>{"heard root", "released root", "heard a", "released a", "heard a1",
                                             "released a1", "heard b", "released b"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "b"}));
  EXPECT_FALSE(watcher.IsSubject(root.get()));
  EXPECT_TRUE(root->GetObservers().empty());

  // Released again, and destroyed: nobody hears anything more.
  order.clear();
  root->Release();
  EXPECT_TRUE(order.empty());
  root.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"destroyed root", "destroyed a", "destroyed a1", "destroyed b"}));
  EXPECT_EQ(log.size(), 4u);
}

// One that attaches after the release (nothing should, but nothing may dangle) hears the code when
// the subject dies, and a subject never released still tells its observers as it dies.
TEST(Subject, AnObserverAttachedAfterTheReleaseOrASubjectNeverReleasedHearsItAtTheEnd) {
  std::vector<Call> log;
  CRecorder late("late", log);
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released ? "released first" : "never released");
    log.clear();
    CSubject* address = nullptr;
    {
      CSubject subject;
      address = &subject;
      if (released) subject.Release();
      late.AddSubject(&subject);
      EXPECT_TRUE(log.empty());
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, CSubject::c_notify_release);
    EXPECT_EQ(log[0].subject, address);
    EXPECT_FALSE(late.IsSubject(address));
  }
}

TEST(Subject, DestroyedObserverLeavesEveryList) {
  std::vector<Call> log;
  CSubject s1, s2;
  CRecorder stays("stays", log);
  stays.AddSubject(&s1);
  {
    CRecorder goes("goes", log);
    goes.AddSubject(&s1);
    goes.AddSubject(&s2);
    goes.AddSubject(&s2);
  }
  EXPECT_EQ(s1.GetObservers(), (std::vector<CObserver*>{&stays}));
  EXPECT_TRUE(s2.GetObservers().empty());
}

TEST(Subject, BareAttachIsUndoneWhenEitherSideDies) {
  std::vector<Call> log;
  CSubject subject;
  {
    CRecorder bare("bare", log);
    subject.Attach(&bare);
    EXPECT_TRUE(bare.IsSubject(&subject));
  }
  EXPECT_TRUE(subject.GetObservers().empty());
  subject.Notify(0);  // would reach a dead observer if the link had stayed one-sided
  EXPECT_TRUE(log.empty());

  CRecorder survivor("survivor", log);
  {
    CSubject dying;
    dying.Attach(&survivor);
  }
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(survivor.IsSubject(log[0].subject));
}

TEST(Subject, DirectDetachUndoesTheLinkOnBothSides) {
  std::vector<Call> log;
  CRecorder watcher("watcher", log);
  {
    auto subject = std::make_unique<CSubject>();
    watcher.AddSubject(subject.get());
    watcher.AddSubject(subject.get());
    subject->Detach(&watcher);
    EXPECT_TRUE(subject->GetObservers().empty());
    EXPECT_FALSE(watcher.IsSubject(subject.get()));
  }
  // The watcher dies after the subject: it must not reach back into it (a use-after-free otherwise).
  EXPECT_TRUE(log.empty());
}

// Many mirrors watched for a while by a large editor: once left alone, none keeps room for observers.
TEST(Subject, ASubjectLeftWithoutObserversKeepsNoRoomForThem) {
  std::vector<Call> log;
  CRecorder first("first", log), second("second", log);
  CSubject subject;
  first.AddSubject(&subject);
  second.AddSubject(&subject);
  first.RemoveSubject(&subject);
  EXPECT_EQ(subject.GetObservers(), std::vector<CObserver*>{&second}) << "one left: the list stays";
  second.RemoveSubject(&subject);
  EXPECT_EQ(subject.GetObservers().capacity(), 0u);
  // Watched again afterwards, it works as before.
  first.AddSubject(&subject);
  subject.Notify(5);
  EXPECT_EQ(log, (std::vector<Call>{{"first", &subject, 5}}));
}

TEST(Subject, NullsAreIgnoredAndCopiesStartEmpty) {
  std::vector<Call> log;
  CSubject subject;
  CRecorder r("r", log);
  subject.Attach(nullptr);
  subject.Detach(nullptr);
  r.AddSubject(nullptr);
  EXPECT_TRUE(subject.GetObservers().empty());

  r.AddSubject(&subject);
  subject.GetDigest();
  CSubject copy(subject);
  EXPECT_TRUE(copy.GetObservers().empty());
  EXPECT_TRUE(copy.GetStale());
  CSubject target;
  r.AddSubject(&target);
  target = subject;
  EXPECT_EQ(target.GetObservers().size(), 1u);
}

TEST(SubjectThreaded, QueuedCodesCollapseAndGoOutInFirstQueuedOrder) {
  std::vector<Call> log;
  CSubjectThreaded subject;
  CRecorder a("a", log), b("b", log);
  a.AddSubject(&subject);
  b.AddSubject(&subject);

  subject.Notify(4);
  subject.Notify(4);
  subject.Notify(3);
  EXPECT_TRUE(log.empty());
  subject.SendNotifies();
  std::vector<Call> expected = {{"b", &subject, 4}, {"a", &subject, 4}, {"b", &subject, 3}, {"a", &subject, 3}};
  EXPECT_EQ(log, expected);
  log.clear();
  subject.SendNotifies();
  EXPECT_TRUE(log.empty());

  // A code queued from inside a delivery goes out in the same pass.
  a.on_update = [&](CSubject*, unsigned int code) {
    if (code == 4) subject.Notify(9);
  };
  subject.Notify(4);
  subject.SendNotifies();
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log.back().code, 9u);

  log.clear();
  a.on_update = nullptr;
  subject.NotifyImmediately(7);
  EXPECT_EQ(log.size(), 2u);
}
