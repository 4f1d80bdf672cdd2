/*
 * Gives each grading source its short table label through a switch without a default; a value
 * outside the listed cases gets an empty label.
 */
#include "source_labels.h"

namespace norvane::training {

std::string_view shortSourceName(grading::Source source) {
  switch (source) {
    case grading::Source::FaaAcs:
      return "FAA ACS";
    case grading::Source::FaaPts:
      return "FAA PTS";
    case grading::Source::EasaSkillTest:
      return "EASA test";
    case grading::Source::IcaoProcedures:
      return "ICAO";
    case grading::Source::Trainer:
      return "own";
  }
  return "";
}

}  // namespace norvane::training
