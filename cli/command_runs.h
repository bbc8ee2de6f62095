// The commands, each in a file of its own (cli/NAME_command.cpp); the command table names them.
#pragma once

#include <span>

namespace cli {

int runPlaces(std::span<char* const> words);
int runPrinters(std::span<char* const> words);
int runDay(std::span<char* const> words);
int runDays(std::span<char* const> words);
int runBest(std::span<char* const> words);
int runMonth(std::span<char* const> words);
int runChart(std::span<char* const> words);
int runPrint(std::span<char* const> words);
int runServe(std::span<char* const> words);
int runSettings(std::span<char* const> words);

}  // namespace cli
