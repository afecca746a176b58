#pragma once

#include "app/showroom/Autopilot.h"

#include <filesystem>
#include <string>
#include <vector>

// The simulated days as a picture: the cash at the end of each day as a line over bars of each day's income
// (up) and expenses (down). SVG (with its labels) or PNG, by the file's extension.
namespace DayChart {

std::string Svg(const std::vector<SimulatedDay>& days);
// The file names a kind of picture Write can make.
bool KnownFile(const std::filesystem::path& file);
// False with the reason; an extension other than .svg or .png is refused.
bool Write(const std::vector<SimulatedDay>& days, const std::filesystem::path& file, std::string& error);

} // namespace DayChart
