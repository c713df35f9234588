// The page's door into the game: plain C functions that the page calls through the
// module's ccall. Each answers JSON text that stays valid until the next call; the page
// copies it out at once. One game per page, and the page calls from its one thread.
#include <cstdint>
#include <optional>
#include <string>

#include <emscripten/emscripten.h>

#include "web/WebGame.h"
#include "web/WebJson.h"

namespace {

TWebGame Game;
std::string Reply;
bool MarkErrors = false;

const char* Answer(std::string Text) {
    Reply = std::move(Text);
    return Reply.c_str();
}

const char* State() { return Answer(JsonState(Game, MarkErrors)); }

const char* Outcome(bool Done, const std::string& Why = "") {
    return Answer(std::string("{\"done\":") + (Done ? "true" : "false") + ",\"why\":" + JsonString(Why) +
                  ",\"state\":" + JsonState(Game, MarkErrors) + "}");
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zk_new(int32_t Size, int32_t Level, double Seed) {
    std::string Error;
    const bool Done = Seed >= 0 && Seed <= 999999999 && Game.NewPuzzle(Size, Level, static_cast<uint64_t>(Seed), Error);
    if (!Done && Error.empty()) Error = "The seed must be a number from 0 to 999999999.";
    return Outcome(Done, Error);
}

// Bytes, not a string: a case file may hold anything, NUL bytes included.
EMSCRIPTEN_KEEPALIVE const char* zk_load(const char* Bytes, int32_t Length, const char* Name) {
    const std::vector<std::string> Messages =
        Game.LoadCase(std::string(Bytes, static_cast<size_t>(Length < 0 ? 0 : Length)), Name);
    return Answer("{\"messages\":" + JsonStrings(Messages) + ",\"state\":" + JsonState(Game, MarkErrors) + "}");
}

EMSCRIPTEN_KEEPALIVE const char* zk_restart() {
    Game.Restart();
    return Outcome(true);
}

EMSCRIPTEN_KEEPALIVE const char* zk_state() { return State(); }

EMSCRIPTEN_KEEPALIVE const char* zk_set(int32_t Col, int32_t Row, int32_t Value) {
    return Outcome(Game.SetValue(Col, Row, Value));
}

EMSCRIPTEN_KEEPALIVE const char* zk_note(int32_t Col, int32_t Row, int32_t Digit) {
    return Outcome(Game.ToggleNote(Col, Row, Digit));
}

EMSCRIPTEN_KEEPALIVE const char* zk_undo() { return Outcome(Game.Undo()); }
EMSCRIPTEN_KEEPALIVE const char* zk_redo() { return Outcome(Game.Redo()); }

EMSCRIPTEN_KEEPALIVE const char* zk_mark_errors(int32_t On) {
    MarkErrors = On != 0;
    std::string Why = MarkErrors ? Game.NoAnswerText() : "";
    return Outcome(Why.empty(), Why);
}

EMSCRIPTEN_KEEPALIVE const char* zk_hint(int32_t Col, int32_t Row) {
    std::string Why;
    zkexp::TSpot Given;
    std::optional<zkexp::TSpot> Focus;
    if (Col >= 0 && Row >= 0) Focus = zkexp::TSpot{Col, Row};
    const bool Done = Game.Hint(Focus, Given, Why);
    return Answer(std::string("{\"done\":") + (Done ? "true" : "false") + ",\"why\":" + JsonString(Why) +
                  ",\"cell\":" + JsonSpots({Given}) + ",\"state\":" + JsonState(Game, MarkErrors) + "}");
}

EMSCRIPTEN_KEEPALIVE const char* zk_reveal() {
    std::string Why;
    const bool Done = Game.Reveal(Why);
    return Outcome(Done, Why);
}

EMSCRIPTEN_KEEPALIVE const char* zk_explain() { return Answer(JsonStep(Game.Explain())); }
EMSCRIPTEN_KEEPALIVE const char* zk_apply() { return Outcome(Game.ApplyExplained()); }
EMSCRIPTEN_KEEPALIVE const char* zk_check() { return Answer(JsonCheck(Game.Check())); }

EMSCRIPTEN_KEEPALIVE const char* zk_save(double ElapsedMs) {
    return Answer(Game.SaveProgress(static_cast<int64_t>(ElapsedMs)));
}

// Bytes too: a stored entry may be anything and of any length, and a string argument would
// be copied onto the stack.
EMSCRIPTEN_KEEPALIVE const char* zk_resume(const char* Bytes, int32_t Length) {
    int64_t Elapsed = 0;
    const bool Done = Game.ResumeProgress(std::string(Bytes, static_cast<size_t>(Length < 0 ? 0 : Length)), Elapsed);
    return Answer(std::string("{\"done\":") + (Done ? "true" : "false") + ",\"elapsed\":" + std::to_string(Elapsed) +
                  ",\"state\":" + JsonState(Game, MarkErrors) + "}");
}

}  // extern "C"
