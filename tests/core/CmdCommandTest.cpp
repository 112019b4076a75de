/*
 * Pins the link between the numbers of commands and recepients and the names used to trace them,
 * in both directions. A number without a name prints as "Unknown", while a text that names nothing
 * reads back as std::nullopt, so the two kinds of miss look different to a caller. The first tests
 * probe the edges of the tables and walk through the numbers; the later ones compare the constants
 * in cmd and rcp with those tables. Adding or renaming an entry therefore touches a list further
 * down as well as the totals in ReverseLookUpsRoundTrip.
 */
#include "core/CmdCommand.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

TEST(CmdCommand, NamesAtTheEdgesOfTheTables) {
  // The numbering has holes, and the rows sit on both sides of them: 5 has a name, 6 and 7 have
  // none, and 8 has one again. 610 is followed by the unnamed 611, and the largest 32-bit number
  // checks that a value far beyond the table is turned away instead of being used as an index. 347
  // and 397 belong to the constants ccSave and NoCommand, which exist but print as "Unknown".
  struct Case {
    TCmdCommand number;
    const char* name;
  } commands[] = {
      {0, "Notify"},        {5, "ccGetCountChange"}, {6, "Unknown"},     {7, "Unknown"},
      {8, "GetCountWheel"}, {11, "GetCountSub"},     {15, "GetLabel"},   {271, "ccSetMin"},
      {347, "Unknown"},     {352, "ccDigest"},       {397, "Unknown"},   {399, "ccGetIp"},
      {539, "SetMap"},      {610, "ccSetAudioInDevice"}, {611, "Unknown"}, {1000, "Unknown"},
      {0xFFFFFFFFu, "Unknown"},
  };
  for (const Case& c : commands) {
    // The trace adds the number to a failure message, which would otherwise show just the two
    // names.
    SCOPED_TRACE(c.number);
    EXPECT_EQ(CmdCommandToString(c.number), c.name);
  }
  // The same row type serves the recepients. Again holes such as 68, 77 and 99 are tried next to
  // named numbers, and 159 is followed by the unnamed 160. 185 is the value of NoRecepient, which
  // has no trace name.
  Case recepients[] = {
      {0, "ColourManager"}, {6, "PersModel"}, {63, "Options"}, {68, "Unknown"},
      {72, "Engine"},       {77, "Unknown"},  {92, "UploadManager"}, {99, "Unknown"},
      {129, "Actionlist"},  {159, "OscManager"}, {160, "Unknown"}, {185, "Unknown"},
      {0xFFFFFFFFu, "Unknown"},
  };
  for (const Case& c : recepients) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(CmdRecepientToString(c.number), c.name);
  }
}

// Every number with a name maps back to itself, so no name is listed twice or under the wrong
// number, and the tables hold exactly the named values.
TEST(CmdCommand, ReverseLookUpsRoundTrip) {
  unsigned named = 0;
  // The limit of 2000 lies well above 633, the highest command constant listed in these tests, so
  // a name entered far too high by mistake is still found and counted.
  for (TCmdCommand n = 0; n < 2000; ++n) {
    const std::string name = CmdCommandToString(n);
    // "Unknown" marks a hole and is skipped, because reading it back yields no number at all.
    if (name == "Unknown") continue;
    ++named;
    // If two numbers shared a name, the reverse look-up could return just one of them, and the
    // check would fail for the other.
    EXPECT_EQ(StringToCmdCommand(name), n) << name;
  }
  // A name that went missing would print as "Unknown" and be skipped silently by the loop, so this
  // total is what catches the loss. It has to be raised or lowered whenever a command name is
  // added or removed.
  EXPECT_EQ(named, 269u);
  // The counter is used again for the recepients, which have their own total below and must not
  // start from the command count.
  named = 0;
  for (TCmdRecepient n = 0; n < 2000; ++n) {
    const std::string name = CmdRecepientToString(n);
    if (name == "Unknown") continue;
    ++named;
    EXPECT_EQ(StringToCmdRecepient(name), n) << name;
  }
  // The same guard for the recepient table: a dropped or an extra name shows up as a wrong total.
  EXPECT_EQ(named, 131u);
}

// Unlike the cue and playback tables, these look-ups respect case and have no fallback value, so a
// caller has to handle an empty optional.
TEST(CmdCommand, ReverseLookUpsAreExact) {
  EXPECT_EQ(StringToCmdCommand("ccSetMin"), 271u);
  EXPECT_EQ(StringToCmdRecepient("PersModeSubSlotColour"), 33u);
  // The misses differ from real names in one way at a time: "ccsetmin" in case, "SetMin" by its
  // missing prefix, "ccSetMin " by a trailing blank. "ccSave" and "ccMoveMode" are constants
  // without a trace name, and "Unknown" is the marker for a hole, so neither kind may resolve to a
  // number.
  for (const char* text : {"Unknown", "", "ccsetmin", "SetMin", "ccSetMin ", "ccSave", "ccMoveMode"}) {
    EXPECT_EQ(StringToCmdCommand(text), std::nullopt) << text;
  }
  // "PersModel2" checks that a longer text is not accepted for the name it begins with, and
  // "NoRecepient" is a constant that has no entry in the table.
  for (const char* text : {"Unknown", "", "persmodel", "PersModel2", "NoRecepient"}) {
    EXPECT_EQ(StringToCmdRecepient(text), std::nullopt) << text;
  }
}

// The named constants and the trace names come from two lists; they must agree.
TEST(CmdCommand, ConstantsCarryTheirTraceNames) {
// The macro builds the constant and the expected text from the same word: NAMED(Load) compares the
// name of cmd::Load with "Load". It brings its own semicolon, so the uses follow one another
// without any. After the commands it is undefined and defined again for rcp and the recepient
// table, because the two sets differ in both namespace and look-up function.
#define NAMED(c) EXPECT_EQ(CmdCommandToString(cmd::c), #c);
    // The list is kept by hand, since C++ offers no way here to walk through the constants of a
    // namespace. A new constant with a trace name is compared with its table entry just when it is
    // added here.
    NAMED(Notify) NAMED(GetCount) NAMED(GetCountInput) NAMED(GetCountOutput) NAMED(GetCountMap)
    NAMED(ccGetCountChange) NAMED(GetCountWheel) NAMED(GetCountMode) NAMED(GetCountGlobal)
    NAMED(GetCountSub) NAMED(Clear) NAMED(Load) NAMED(Reload) NAMED(GetLabel) NAMED(SetLabel)
    NAMED(SetNextFreeLabel) NAMED(Add) NAMED(AddSub) NAMED(ccRemoveSub) NAMED(AddAndStore)
    NAMED(Remove) NAMED(GetManufacturer) NAMED(GetModel) NAMED(GetMode) NAMED(ccSetMode)
    NAMED(GetSub) NAMED(ccAddWheel) NAMED(ccRemoveWheel) NAMED(ccGetReleaseTime)
    NAMED(ccSetReleaseTime) NAMED(ccAddMode) NAMED(ccRemoveMode) NAMED(Increment) NAMED(SetFilename)
    NAMED(Click) NAMED(DblClick) NAMED(Refresh) NAMED(SaveAs) NAMED(New) NAMED(SetUser)
    NAMED(GetAddress) NAMED(SetAddress) NAMED(SetNextFreeAddress) NAMED(GetColour) NAMED(SetColour)
    NAMED(Move) NAMED(ccMoveRange) NAMED(ccMoveSlot) NAMED(GetAttribute) NAMED(ccMoveWheel)
    NAMED(SetAttribute) NAMED(GetState) NAMED(GetClass) NAMED(ccSetClass)
    NAMED(GetSupportedAttribute) NAMED(GetSpeed) NAMED(SetSpeed) NAMED(GetPhase) NAMED(SetPhase)
    NAMED(GetAttack) NAMED(SetAttack) NAMED(Copy) NAMED(GetCondition) NAMED(SetCondition)
    NAMED(GetPosition) NAMED(ccSetPosition) NAMED(GetWait) NAMED(SetWait) NAMED(GetDelay)
    NAMED(SetDelay) NAMED(GetFadeIn) NAMED(SetFadeIn) NAMED(GetFadeOut) NAMED(SetFadeOut)
    NAMED(ccGetPart) NAMED(ccGetValidSubnet) NAMED(ccAddSlot) NAMED(ccRemoveSlot) NAMED(ccAddRange)
    NAMED(ccRemoveRange) NAMED(ccAddColour) NAMED(ccRemoveColour) NAMED(ccAutoCreateClass)
    NAMED(ccAutoCreateModel) NAMED(ccClearSubs) NAMED(ccGetCountRange) NAMED(ccGetCountSlot)
    NAMED(ccGetAngle) NAMED(ccSetAngle) NAMED(ccGetAlias) NAMED(ccSetAlias) NAMED(GetBpm)
    NAMED(ccGetBreak) NAMED(ccSetBreak) NAMED(ccSetBpm) NAMED(ccGetInitialInfo) NAMED(ccFlip)
    NAMED(GetCountTarget) NAMED(ClearTarget) NAMED(AddTarget) NAMED(RemoveTarget)
    NAMED(ccGetBootReady) NAMED(GetCountAttribute) NAMED(AddAttribute) NAMED(RemoveAttribute)
    NAMED(GetArgument) NAMED(ccSetArgument) NAMED(GetValue) NAMED(SetValue) NAMED(GetFixture)
    NAMED(GetChannelIn) NAMED(GetChannelOut) NAMED(GetFunction) NAMED(SetFunction) NAMED(GetLevel)
    NAMED(SetLevel) NAMED(ccGetGobo) NAMED(ccSetGobo) NAMED(ccGetFacet) NAMED(ccSetFacet)
    NAMED(ccGetIntensity) NAMED(ccSetIntensity) NAMED(ccRelease) NAMED(ccJump) NAMED(ccStop)
    NAMED(Call) NAMED(Store) NAMED(ccAddChange) NAMED(ccSetButton) NAMED(GetUser) NAMED(ccGetNotes)
    NAMED(ReleaseAll) NAMED(GetReceiving) NAMED(GetRecordAvailable) NAMED(ccSetRecordAvailable)
    NAMED(ccGetLoadAvailable) NAMED(ccSetLoadAvailable) NAMED(GetDeleteAvailable) NAMED(GetOemCode)
    NAMED(All) NAMED(AllFixtures) NAMED(AllSubs) NAMED(Previous) NAMED(Next) NAMED(Set)
    NAMED(ccSetSubs) NAMED(Toggle) NAMED(GetActive) NAMED(ccGetIndex) NAMED(ccGenerate)
    NAMED(ccGetReleaseAvailable) NAMED(ccSetRelease) NAMED(ccGetStackAvailable) NAMED(ccSetStack)
    NAMED(ccGetLoop) NAMED(ccSetLoop) NAMED(ccGetChase) NAMED(ccSetChase) NAMED(ccGetTempoDivider)
    NAMED(ccSetTempoDivider) NAMED(ccGetDate) NAMED(ccGetSize) NAMED(ccGetDirectory)
    NAMED(ccGetConnection) NAMED(ccSetConnection) NAMED(ccGetEnableKeyboard)
    NAMED(ccGetCheckUpdates) NAMED(ccGetLanguage) NAMED(ccSetEnableKeyboard)
    NAMED(ccSetCheckUpdates) NAMED(ccSetLanguage) NAMED(ccGetCheckData) NAMED(ccSetCheckData)
    NAMED(ccGetLastCheckData) NAMED(ccSetLastCheckData) NAMED(ccGetEnableArtNet)
    NAMED(ccSetEnableArtNet) NAMED(ccGetTabPlay) NAMED(ccSetTabPlay) NAMED(ccGetType)
    NAMED(ccGetOffsetType) NAMED(ccGetEnableWebServer) NAMED(ccSetEnableWebServer)
    NAMED(ccGetWebServerPort) NAMED(ccSetWebServerPort) NAMED(ccGetTabColour) NAMED(ccSetTabColour)
    NAMED(ccGetTabOptions) NAMED(ccSetTabOptions) NAMED(ccAddShape) NAMED(ccGetShape)
    NAMED(ccSetShape) NAMED(ccAddShapeSpeed) NAMED(ccGetPath) NAMED(ccGetSelection)
    NAMED(ccSetSelection) NAMED(ccClickSelection) NAMED(ccBeepSuccess) NAMED(ccBeepFailure)
    NAMED(ccBeepPositive) NAMED(ccBeepNegative) NAMED(ccSetReload) NAMED(ccGetMin) NAMED(ccSetMin)
    NAMED(ccGetMax) NAMED(ccSetMax) NAMED(ccGetMinMax) NAMED(ccSetMinMax) NAMED(ccGetOffset)
    NAMED(ccSetOffset) NAMED(ccGetVersionPcb) NAMED(ccGetIndicate) NAMED(ccGetInvertPan)
    NAMED(ccGetInvertTilt) NAMED(ccGetSwapPanTilt) NAMED(ccGetAction) NAMED(ccGetStatus)
    NAMED(ccRemoveFixture) NAMED(ccGetModified) NAMED(ccDigest) NAMED(ccCloseConnection)
    NAMED(ccSubscribe) NAMED(ccHello) NAMED(ccGetVersion) NAMED(ccSetVersion)
    NAMED(ccGetOperatingSystem) NAMED(ccSetOperatingSystem) NAMED(ccGetIdentity)
    NAMED(ccSetIdentity) NAMED(ccGetApplication) NAMED(ccSetApplication) NAMED(ccSetVersionPcb)
    NAMED(ccDisconnect) NAMED(ccBlink) NAMED(ccGetConnected) NAMED(ccGetSyncLevel) NAMED(ccReset)
    NAMED(ccGetMaster) NAMED(ccSetMaster) NAMED(ccMyControl) NAMED(ccYourControl) NAMED(ccGetSlave)
    NAMED(ccGetTime) NAMED(ccSetTime) NAMED(ccGetDateTime) NAMED(ccGetRotating) NAMED(ccGetMatrix)
    NAMED(ccGetMatrixMapping) NAMED(ccGetMatrixWidth) NAMED(ccGetPersonality) NAMED(ccGetIp)
    NAMED(ccSetIp) NAMED(ccGetSubnet) NAMED(ccSetSubnet) NAMED(ccGetEnabled) NAMED(ccGetSource)
    NAMED(ccGetImage) NAMED(GetInput) NAMED(SetInput) NAMED(GetOutput) NAMED(SetOutput)
    NAMED(GetMap) NAMED(SetMap) NAMED(ccGetAudioOutEnabled) NAMED(ccSetAudioOutEnabled)
    NAMED(ccGetAudioInEnabled) NAMED(ccSetAudioInEnabled) NAMED(ccGetAudioInDevice)
    NAMED(ccSetAudioInDevice)
#undef NAMED
#define NAMED(c) EXPECT_EQ(CmdRecepientToString(rcp::c), #c);
    NAMED(ColourManager) NAMED(ColourLibrary) NAMED(Colour) NAMED(PersManager)
    NAMED(PersManufacturer) NAMED(FileBrowser) NAMED(PersModel) NAMED(PersMode)
    NAMED(PersModelWheel) NAMED(PersModelSlot) NAMED(PersModeWheel) NAMED(PersModeSlot)
    NAMED(PersModelSub) NAMED(PersModelSubWheel) NAMED(PersModelSubSlot) NAMED(PersChange)
    NAMED(PersModeSub) NAMED(PersModeSubWheel) NAMED(PersModeSubSlot) NAMED(FixtureManager)
    NAMED(Fixture) NAMED(FixtureSub) NAMED(PersModelRange) NAMED(PersModeRange)
    NAMED(PersModelSubRange) NAMED(PersModeSubRange) NAMED(PersModelSlotRange)
    NAMED(PersModeSlotRange) NAMED(PersModelSubSlotRange) NAMED(PersModeSubSlotRange)
    NAMED(PersModelSlotColour) NAMED(PersModeSlotColour) NAMED(PersModelSubSlotColour)
    NAMED(PersModeSubSlotColour) NAMED(BootManager) NAMED(BootItem) NAMED(FileManager) NAMED(File)
    NAMED(CommandLine) NAMED(UniverseManager) NAMED(Universe) NAMED(GroupManager) NAMED(Group)
    NAMED(GroupMember) NAMED(DeviceManager) NAMED(Device) NAMED(CueManager) NAMED(CueList)
    NAMED(Cue) NAMED(CueTarget) NAMED(CueStream) NAMED(CueChange) NAMED(CueListGlobal)
    NAMED(CueGlobal) NAMED(CueTargetGlobal) NAMED(CueStreamGlobal) NAMED(CueChangeGlobal)
    NAMED(Programmer) NAMED(ProgrammerStream) NAMED(ProgrammerChange) NAMED(PlaybackManager)
    NAMED(PlaybackBankFader) NAMED(PlaybackBankButton) NAMED(Options) NAMED(PlaybackFader)
    NAMED(PlaybackButton) NAMED(PlaybackGlobal) NAMED(MidiManager) NAMED(MidiInput)
    NAMED(MidiOutput) NAMED(MidiMap) NAMED(Engine) NAMED(SelectionFixture)
    NAMED(SelectionFixtureItem) NAMED(SyncClient) NAMED(SyncChange) NAMED(StackListManager)
    NAMED(StackList) NAMED(Stack) NAMED(StackItem) NAMED(ClientManager) NAMED(Client)
    NAMED(ScanManager) NAMED(Scan) NAMED(Communicator) NAMED(SlaveManager) NAMED(Slave)
    NAMED(Master) NAMED(PodManager) NAMED(Pod) NAMED(UploadManager) NAMED(CoreManager) NAMED(Core)
    NAMED(FirmwareManager) NAMED(Firmware) NAMED(PersonManager) NAMED(Person) NAMED(BackupManager)
    NAMED(Backup) NAMED(DashboardProgrammer) NAMED(DashboardDisplay) NAMED(DashboardMaster)
    NAMED(DashboardGroup) NAMED(DashboardPalette) NAMED(DashboardSelection) NAMED(DashboardFixture)
    NAMED(DashboardBankFader) NAMED(DashboardBankButton) NAMED(DashboardPlaybackFader)
    NAMED(DashboardPlaybackButton) NAMED(DashboardTempo) NAMED(DashboardCommand)
    NAMED(ActionManager) NAMED(Actionlist) NAMED(Action) NAMED(ActionTask) NAMED(Matrix)
    NAMED(MatrixMember) NAMED(MatrixLayer) NAMED(PatternManager) NAMED(PatternPage) NAMED(Pattern)
    NAMED(PatternParameter) NAMED(PaletteManager) NAMED(Palette) NAMED(SelectionPalette)
    NAMED(CueActionTask) NAMED(TimecodeManager) NAMED(Timecode) NAMED(UdpManager) NAMED(OscManager)
#undef NAMED
}

// These constants have no trace name, so the NAMED list cannot cover them, and their numbers are
// written out instead. The numbers matter beyond this test: CCmdItem::Marshal writes a command as
// its number, so a shifted constant would change the meaning of marshalled text.
TEST(CmdCommand, CommandsWithoutTraceNameAreDistinctAndUnknown) {
  // The first member is the constant as the program sees it, the second the number it has to keep.
  const std::pair<TCmdCommand, TCmdCommand> unnamed[] = {
      {cmd::ccMoveMode, 60},           {cmd::ccClearSlots, 95},       {cmd::ccClearRanges, 96},
      {cmd::ccSplitColour, 101},       {cmd::ccRemoveChange, 160},    {cmd::ccSetNotes, 164},
      {cmd::ccSetDate, 199},           {cmd::ccGetUserName, 226},     {cmd::ccSetUserName, 227},
      {cmd::ccGetValid, 265},          {cmd::ccGetError, 310},        {cmd::ccGetScreenSize, 313},
      {cmd::ccSetScreenSize, 314},     {cmd::ccGetLastCheckUpdate, 333},
      {cmd::ccSetLastCheckUpdate, 337}, {cmd::ccGetCatagory, 338},     {cmd::ccGetCheck, 340},
      {cmd::ccGetRevision, 342},       {cmd::ccSave, 347},            {cmd::ccSetMatrixMapping, 382},
      {cmd::ccSetMatrixWidth, 384},    {cmd::ccUpload, 390},          {cmd::ccGetProgress, 391},
      {cmd::ccCancelUpload, 394},      {cmd::ccSetOffsetAllSlots, 395},
      {cmd::ccSetOffsetAllRanges, 396}, {cmd::NoCommand, 397},          {cmd::ccSetLoaded, 469},
      {cmd::ccGetImportFilter, 572},   {cmd::ccSetFilter, 573},       {cmd::ccImport, 575},
      {cmd::ccExportRafinUser, 576},   {cmd::ccGetReadOnly, 625},
      
      {cmd::ccRestoreStashed, 628},    {cmd::ccForgetStashed, 629},   {cmd::ccGetSummary, 630},
      {cmd::ccExportRafinFactory, 632}, {cmd::ccOutOfMemory, 633},
  };
  std::set<TCmdCommand> seen;
  for (const auto& [constant, number] : unnamed) {
    EXPECT_EQ(constant, number);
    // Once one of these commands gets a trace name this check fails; its row then belongs in the
    // NAMED list, and the total of named commands grows by one.
    EXPECT_EQ(CmdCommandToString(constant), "Unknown") << number;
    // insert reports false in second when the number is already in the set, which exposes two
    // constants that share a value or a row listed twice.
    EXPECT_TRUE(seen.insert(constant).second) << number;
  }
  // A default CCmdItem carries this value, so its marshalled text begins with 185.
  EXPECT_EQ(rcp::NoRecepient, 185u);
  EXPECT_EQ(CmdRecepientToString(rcp::NoRecepient), "Unknown");
}
