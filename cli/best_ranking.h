// The ranking of `best`: consecutive days ordered by their rating or by one species' activity on
// their species panel, for the command and for the web service alike.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/day_record.h"
#include "cli/day_writers.h"

namespace cli {

// The species of the place's panel that `name` names: the name itself ignoring case, else the one
// name containing it (UTF-8, as shown). False with the one-line reason, which starts "--species".
bool findSpecies(const DayRecord& day, const std::string& name, std::string* found,
                 std::string* error);

// The first `top` of `days`, highest first (by `species`' activity when it is not empty, else by
// the rating); days of equal value keep their order. The entries point into `days`.
std::vector<RankedDay> rankDays(std::span<const DayRecord> days, const std::string& species,
                                int top);

// Drops from `days` (in their order) the days that rank after the first `top`, as rankDays ranks
// them, so that rankDays of what is left gives the same days: days can be ranked as they come
// with no more than `top` + 1 held.
void keepTop(std::vector<DayRecord>& days, const std::string& species, int top);

}  // namespace cli
