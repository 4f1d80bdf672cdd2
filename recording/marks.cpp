#include "marks.h"

#include <string>
#include <vector>

#include "display/message_line.h"
#include "platform/keys.h"
#include "recording/file_formats.h"
#include "recording/script_player.h"

namespace norvane {

namespace {

constexpr const char* kMarksFile = kMarksFileName;

Mark currentSituation(const SimulationState& state) {
  return {state.aircraft.thrust,    state.radio.obs,          state.aircraft.heading,
          state.aircraft.aircraftX, state.aircraft.aircraftY, state.wind.windDirection,
          state.wind.windSpeed};
}

// The digit of mark k as the message shows it.
std::string withMarkDigit(const char* text, int k) {
  std::string message(text);
  message += static_cast<char>('0' + k);
  return message;
}

// Every mark as the file holds them, one record after another.
std::vector<std::uint8_t> marksFileBytes(const SimulationState& state) {
  std::vector<std::uint8_t> bytes;
  for (int k = 1; k <= kMarkCount; ++k) {
    const MarkRecord record = encodeMark(state.marks[static_cast<std::size_t>(k)]);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

}  // namespace

void putSituation(SimulationState& state, const Mark& mark) {
  state.aircraft.thrust = mark.thrust;
  state.radio.obs = mark.obs;
  state.aircraft.heading = mark.heading;
  state.aircraft.aircraftX = mark.x;
  state.aircraft.aircraftY = mark.y;
  state.wind.windDirection = mark.windDirection;
  state.wind.windSpeed = mark.windSpeed;
}

void setMark(Run& run) {
  showMessage(run, "MARK F1-F8");
  readCommand(run);
  if (run.state.script.commandCode != key::kExtended) {
    showMessage(run, "");
    return;
  }
  readCommand(run);
  const std::uint8_t code = run.state.script.commandCode;
  const int k = markOfKey(code);
  if (k == 0) return;
  run.state.marks[static_cast<std::size_t>(k)] = currentSituation(run.state);
  showMessage(run, withMarkDigit("MARKED F", k));
}

int markOfKey(std::uint8_t code) {
  return code >= kFirstMarkKey && code <= kLastMarkKey ? code - (kFirstMarkKey - 1) : 0;
}

void recallMark(Run& run, int k) {
  if (k < 1 || k > kMarkCount) return;
  putSituation(run.state, run.state.marks[static_cast<std::size_t>(k)]);
  run.state.aircraft.turnRate = 0;
  showMessage(run, withMarkDigit("RECALL F", k));
}

void saveMarks(Run& run) {
  showMessage(run, "SAVING");
  // Neither a failed save nor a power cut costs the marks saved before: the file is replaced
  // whole or not at all.
  const bool kept =
      run.machine.files().replaceWhole(kMarksFile, marksFileBytes(run.state), kMarkRecordBytes);
  showMessage(run, kept ? "SAVE DONE" : "DISK ERR");
}

void loadMarks(Run& run) {
  showMessage(run, "LOADING");
  std::unique_ptr<RecordFile> file = run.machine.files().openRead(kMarksFile, kMarkRecordBytes);
  if (file == nullptr) {
    showMessage(run, "NO FILE");
    return;
  }
  // A file shorter than eight records loads the marks it holds whole; a record cut short and
  // the marks after it keep their values, and anything beyond eight records is ignored.
  for (int k = 1; k <= kMarkCount; ++k) {
    MarkRecord record{};
    if (!file->read(record)) break;
    run.state.marks[static_cast<std::size_t>(k)] = decodeMark(record);
  }
  file->close();
  showMessage(run, "LOAD DONE");
}

}  // namespace norvane
