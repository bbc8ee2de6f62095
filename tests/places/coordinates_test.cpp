// Positions moved by a distance in miles, as the own places' editor places a new place.
#include "places/coordinates.h"

#include <gtest/gtest.h>

#include "places/place_database.h"

namespace places {
namespace {

TEST(AddMinutes, CarriesAndBorrowsDegrees) {
  struct Case {
    int coordinate, sign;
    double minutes;
    int result;
  };
  const Case cases[] = {
      {4215, +1, 9, 4224},                              // no carry
      {4215, +1, 44, 4259},                             // up to 59 minutes
      {4215, +1, 45, 4300},                             // 60 minutes carried into a degree
      {4250, +1, 58, 4348},                             // carry with minutes left over
      {4215, -1, 15, 4200},                             // down to 0 minutes
      {4215, -1, 26, 4149},                             // a degree borrowed
      {4200, -1, 1, 4159},                              // borrowed from a whole degree
      {7150, +1, 118, 7348},                            // a whole degree, then a carry
      {7100, +1, 120, 7300},                            // two whole degrees
      {7100, -1, 179, 6801},                            // two degrees back, then a borrow
      {4215, +1, 8.6887, 4224},                         // rounded to the nearest minute
      {4215, +1, 8.4999, 4223}, {4215, +1, 8.5, 4224},  // half a minute rounds up
      {4215, -1, 0.4, 4215},    {4215, +1, 0, 4215},
      {4215, -1, 0, 4215},      {4259, +1, 60, 4359},  // exactly one degree
  };
  for (const Case& c : cases)
    EXPECT_EQ(addMinutes(c.coordinate, c.sign, c.minutes), c.result)
        << c.coordinate << " " << c.sign << " " << c.minutes;
}

TEST(AddMinutes, DistancesInMiles) {
  // From a place at 4215, 7100.
  EXPECT_EQ(movedLatitude(4215, +1, 10), 4224);  // 8.69 minutes north
  EXPECT_EQ(movedLatitude(4215, -1, 30), 4149);  // 26 minutes south, a degree borrowed
  EXPECT_EQ(movedLatitude(4215, +1, 0), 4215);
  EXPECT_EQ(movedLatitude(4215, -1, 0), 4215);
  // A mile of longitude is longer in minutes: 0.86887 / cos(42.4 degrees) x 20 = 23.53.
  EXPECT_EQ(movedLongitude(7100, 4224, +1, 20), 7124);
  EXPECT_EQ(movedLongitude(7150, 4224, +1, 100), 7348);  // 117.66: a degree, then a carry
  EXPECT_EQ(movedLongitude(7100, 4224, -1, 20), 7036);   // east
  EXPECT_EQ(movedLongitude(7100, 4224, +1, 0), 7100);
  EXPECT_EQ(movedLongitude(7100, 4224, -1, 0), 7100);
  // The parallel's minutes count: at 41 degrees 0 minutes a mile is 1.1513 minutes, at 43 degrees
  // 59 minutes 1.2073, so 100 miles are 115 and 121 minutes.
  EXPECT_EQ(movedLongitude(7000, 4100, +1, 100), 7155);
  EXPECT_EQ(movedLongitude(7000, 4359, +1, 100), 7201);
  // The longest distance leaves the state either way.
  EXPECT_EQ(movedLatitude(4215, +1, 999), 5643);  // 868 minutes
  EXPECT_TRUE(isOutOfState(movedLatitude(4215, +1, 999), 7100));
  EXPECT_TRUE(isOutOfState(movedLatitude(4215, -1, 999), 7100));
  EXPECT_TRUE(isOutOfState(4215, movedLongitude(7100, 4215, +1, 999)));
  EXPECT_TRUE(isOutOfState(4215, movedLongitude(7100, 4215, -1, 999)));
}

}  // namespace
}  // namespace places
