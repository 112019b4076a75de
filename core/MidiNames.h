#pragma once
// Display names of MIDI controller numbers and notes.
#include <string>

// "Undefined" for every number without a controller function, 128 and above included.
std::string MidiControllerFunctionToString(unsigned char controller);
// Only the octave from middle C (60..71) is named; every other note is "-".
std::string MidiNoteToString(unsigned char note);
