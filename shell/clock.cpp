// The game's clock: milliseconds since InitTimers, from the monotonic
// counter, or from SDL's millisecond ticks where the system has no counter.
#include <ctime>

#include "shell/KebSdlMain.h"

namespace {

const int64_t NanosecondsPerSecond = 1000000000LL;
float HeldAt = -1;  // below 0: the clock runs

bool MonotonicCounterAnswers() {
  timespec probe{};
  return clock_gettime(CLOCK_MONOTONIC, &probe) == 0;
}

}  // namespace

int64_t TSDL_System::CounterNow() const {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * NanosecondsPerSecond + ts.tv_nsec;
}

bool TSDL_System::InitTimers() {
  HighResTimer = MonotonicCounterAnswers();
  if (HighResTimer) {
    TimerFrequency = NanosecondsPerSecond;
    StartCount = CounterNow();
    TimerResolution = static_cast<float>(1.0 / TimerFrequency);
  } else {
    TimerFrequency = 1000;
    StartTime = SDL_GetTicks();
    TimerResolution = 0.001f;
  }
  NextFPSTime = GetElapsedTime() + 1000;
  return true;
}

void HoldGameClock(float ms) { HeldAt = ms; }

float TSDL_System::GetElapsedTime() {
  if (HeldAt >= 0) return HeldAt;
  if (HighResTimer) return static_cast<float>((CounterNow() - StartCount) * 1e-6);
  return static_cast<float>(static_cast<Uint32>(SDL_GetTicks() - StartTime));
}
