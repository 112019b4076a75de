/*
 * Tells which attributes a part can serve, from its kind and the ranges it carries. The kind picks
 * a case; inside it some attributes are granted outright and others only when a range of the
 * matching type exists, counted through the derived class's GetCountRange. Nothing is remembered
 * between calls, so an answer follows the ranges as they stand.
 */
#include "personality/BasePersonalityWheel.h"

bool CBasePersonalityWheel::SupportsAttribute(TAttribute a) const {
  namespace at = attribute;
  switch (m_part) {
    case part::Position:
      if (a == at::Position || a == at::Shape) return true;
      return a == at::Speed && Has(rtSpeed);
    case part::Dimmer:
      return a == at::Dimmer || a == at::IntensityFX;
    case part::Shutter:
      // A part with nothing but an rtPulse range answers true for StrobePulse and false for
      // Shutter, which needs rtClosed or rtOn.
      if (a == at::Shutter) return Has(rtClosed) || Has(rtOn);
      if (a == at::StrobeLinear) return Has(rtLinear);
      if (a == at::StrobePulse) return Has(rtPulse);
      if (a == at::StrobeRandom) return Has(rtRandom);
      return false;
    case part::ColourMix: {
      // Only red, green or blue can stand in for a dimmer or shutter: with an rtAmber range alone,
      // ColourRGB is supported but Dimmer is not.
      const bool rgb = Has(rtRed) || Has(rtGreen) || Has(rtBlue);
      if (a == at::Dimmer || a == at::Shutter) return rgb;
      if (a == at::ColourRGB || a == at::ColourMixFX)
        return rgb || Has(rtHueMsb) || Has(rtColdWhite) || Has(rtWarmWhite) || Has(rtAmber) || Has(rtUv);
      if (a == at::ColourCMY) return Has(rtCyan);
      return false;
    }
    case part::ColourFix:
      if (a == at::Colour1 || a == at::Colour2 || a == at::Colour3) return true;
      if (a == at::Colour1Scroll || a == at::Colour2Scroll || a == at::Colour3Scroll) return Has(rtScroll);
      if (a == at::Colour1Random || a == at::Colour2Random) return Has(rtRandom);
      return false;
    case part::Gobo:
      if (a == at::Gobo1 || a == at::Gobo2 || a == at::Gobo3) return true;
      if (a == at::Gobo1Rotation || a == at::Gobo2Rotation || a == at::Gobo3Rotation) return GetSupportsRotation();
      if (a == at::GoboScroll) return Has(rtScroll);
      if (a == at::GoboIndex) return Has(rtIndexMsb);
      if (a == at::GoboShake) return GetSupportsShake();
      return false;
    case part::Prism:
      if (a == at::Prism) return true;
      if (a == at::PrismScroll) return Has(rtScroll);
      if (a == at::PrismShake) return GetSupportsShake();
      if (a == at::PrismRotation) return GetSupportsRotation();
      if (a == at::PrismIndex) return Has(rtIndexMsb);
      return false;
    case part::Lamp:
      if (a == at::LampOn) return Has(rtOn);
      if (a == at::LampOff) return Has(rtOff);
      return false;
    default:
      // Kinds without a case go by the attribute's own part, whatever ranges they have.
      return AttributeToPart(a) == m_part;
  }
}
