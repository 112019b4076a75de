#pragma once
// The engine's side of a model's content in one answer (core/ContentRecords.h).
#include <string>

class CPersModel;

// The records of the model and of everything below it, as its mirror takes them.
std::string ContentOf(const CPersModel& model);
