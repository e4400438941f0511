#pragma once
// What tests need from the stand-in host: per-operation failure injection,
// a record of command groups and redraws, and scripted answers for the
// operations that wait on the user.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "hostapi/HostTypes.h"

namespace glimra::drawhost {

struct GroupEvent {
    enum Kind { Open, Close, StepsBack } kind;
    hostapi::HostString name;  // the group's name (for Close: the group closed)
    int depth = 0;             // open groups after the event
    int count = 0;             // StepsBack: the count asked for
};

struct RedrawEvent {
    bool suspended = false;  // redraw was suspended when the window redrew
};

struct ScriptedClick {
    int result = 0;  // HostClickResult
    double x = 0.0, y = 0.0;  // in the document's unit at the time of the wait
    int shiftState = 0;
};

struct ScriptedColourPick {
    bool accepted = true;
    int red = 0, green = 0, blue = 0;
};

class HostDiagnostics {
public:
    // Operation "IVGShape.MoveBy" fails with Text after Skip successful
    // calls, Times times (-1: for ever).
    void FailOperation(const std::string& operation, const std::string& text, int skip = 0, int times = -1);
    void ClearFailures();
    // Raises the injected failure when one is due; every host operation
    // calls it on entry.
    void Enter(const char* operation);
    int CallCount(const std::string& operation) const;
    void CountCalls(bool on) { countCalls_ = on; }

    std::vector<GroupEvent> groups;
    std::vector<RedrawEvent> redraws;
    std::vector<bool> redrawSuspensions;  // every SuspendRedrawSet, in order
    std::deque<ScriptedClick> clicks;
    std::deque<ScriptedColourPick> colourPicks;
    std::vector<std::string> importedFiles;
    std::vector<std::string> exportedFiles;

private:
    struct Failure {
        std::string text;
        int skip = 0;
        int times = -1;
    };
    std::map<std::string, Failure, std::less<>> failures_;
    std::map<std::string, int, std::less<>> calls_;
    bool countCalls_ = false;
};

}  // namespace glimra::drawhost
