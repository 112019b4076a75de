#pragma once
// The ten rules that give a model its fixture class when the class is not forced. The engine's model
// and the interface's model mirror each gather the facts from their own data and let this decide,
// so that both sides always agree.
#include "core/FixtureClass.h"

struct CClassFacts {
  bool has_subs = false;            // the model has model-level subs
  bool first_sub_colour_mix = false;
  bool first_sub_dimmer = false;
  bool first_sub_shutter = false;
  bool barrel = false;              // a model-level Barrel part
  bool position = false;            // a Position part in the model or in some mode
  float pan = 0.0f;
  float tilt = 0.0f;
  bool gobo = false;                // a Gobo part in the model or in some mode
  bool fog = false;
  bool rgb = false;                 // the model or some mode mixes red, green or blue
  bool cmy = false;                 // the model's first Colour Mix part has a cyan range
  bool colour_fix = false;          // a model-level Colour Fix part
  bool mode_colour = false;         // some mode has a Colour Mix part or colour slots
  bool shutter = false;             // a model-level Shutter part
  bool dimmer = false;              // a model-level Dimmer part
};

inline TFixtureClass ClassFromFacts(const CClassFacts& f) {
  namespace fc = fixtureclass;
  if (f.has_subs) {
    if (f.first_sub_colour_mix) return fc::Panel;
    if (f.first_sub_dimmer) return fc::Dimmer;
    if (f.first_sub_shutter) return fc::Switchpack;
  } else {
    if (f.barrel) return fc::Barrel;
    if (f.position) {
      // A NaN angle compares false and so gives a scanner.
      if (!(f.pan > 300.0f && f.tilt > 150.0f)) return fc::Scanner;
      return f.gobo ? fc::YokeSpot : fc::YokeWash;
    }
  }
  if (f.fog) return fc::Fog;
  if (f.rgb) return fc::Led;
  if (f.cmy || f.colour_fix || f.mode_colour) return fc::ColourChanger;
  if (f.shutter) return fc::Strobe;
  if (f.dimmer) return fc::Dimmer;
  return fc::Unknown;
}
