#pragma once
// Texts of the command traces in the log.
#include <string>

class CArg;
class CCmdItem;

// "[<kind name>:<value text>]", the value of a String between double quotes; empty for an
// argument without value (kind Unknown).
std::string ArgumentToString(const CArg& argument);

// The trace message of a record: its index path up to the first -1 ("2,5 "), the command's name,
// then the argument texts. Towards the engine both argument texts follow, each after a blank, also
// when empty; towards the mirrors only those not empty, and a "Notify" shows its code's name.
std::string TraceToEngine(const CCmdItem& item);
std::string TraceToProxy(const CCmdItem& item);
