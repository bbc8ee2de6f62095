// The Sun's ecliptic longitude and distance, and the ecliptic frame it shares with the Moon:
// nutation, obliquity and the conversion to equatorial coordinates. Angles in radians, day
// numbers as in time_base.h.
#pragma once

namespace astro {

struct KeplerSolution {
  double trueAnomaly = 0.0;
  double eccentricAnomaly = 0.0;
};
// Kepler's equation by Newton's method, to 1e-6 radians. The mean anomaly is reduced by whole
// turns keeping its sign.
KeplerSolution solveKepler(double meanAnomaly, double eccentricity);

struct SunPosition {
  double longitude = 0.0;  // geometric ecliptic longitude, [0, 2pi)
  double distance = 0.0;   // astronomical units
};
SunPosition sunPosition(double dayNumber);

struct Nutation {
  double obliquity = 0.0;  // nutation in obliquity
  double longitude = 0.0;  // nutation in longitude
};
// Every function here is a pure function of its arguments and keeps no state.
Nutation nutation(double dayNumber);
double meanObliquity(double dayNumber);

// The geometric longitude plus the nutation in longitude, less 20.4" of aberration; not wrapped.
double sunApparentLongitude(double dayNumber);
// The same with the nutation of `dayNumber` already at hand.
double sunApparentLongitude(double dayNumber, const Nutation& nutationOfDate);

// The ecliptic frame of one instant: its nutation and the true obliquity's sine and cosine. An
// evaluation of a body forms it once and uses it both for the longitude and for the conversion.
struct EclipticFrame {
  Nutation nutation;
  double sinObliquity = 0.0;
  double cosObliquity = 1.0;
};
EclipticFrame eclipticFrame(double dayNumber);

struct EquatorialPosition {
  double rightAscension = 0.0;  // [0, 2pi)
  double declination = 0.0;
};
// Ecliptic longitude and latitude of date to right ascension and declination, with the true
// obliquity of `dayNumber` (of the frame).
EquatorialPosition eclipticToEquatorial(double dayNumber, double longitude, double latitude);
EquatorialPosition eclipticToEquatorial(const EclipticFrame& frame, double longitude,
                                        double latitude);

}  // namespace astro
