#pragma once
// Opening documents, web and mail targets with the desktop's handler, and starting outside
// programs by argument list. Nothing goes through a command shell, so no text of the user's
// can change what is run. Results follow the old shell rule: greater than 32 is success.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace shell {

enum Result : int {
    ErrFileNotFound = 2,     // the file or program does not exist / could not be started
    ErrNoAssociation = 31,   // nothing handles the target
    Ok = 42,                 // any value above 32 means success
};

inline bool Succeeded(int result) { return result > 32; }

// Opens a URL ("http://...", "mailto:...") or a document path (relative to workingDir when
// given) with the desktop's handler. Does not wait.
int Open(const QString& target, const QString& workingDir = {});

// Starts a program with its arguments, detached; does not wait.
int Start(const QString& program, const QStringList& args = {}, const QString& workingDir = {});

// What a call asked for, as a hook sees it.
struct Call {
    enum Kind { OpenTarget, StartProgram } kind = OpenTarget;
    QString target;          // the target or the program
    QStringList args;
    QString workingDir;
};

// Replaces the desktop for every call (tests); the hook's answer is the call's result.
// An empty hook restores the desktop.
using Hook = std::function<int(const Call&)>;
void setHook(Hook hook);

// Installs a hook that records every call and answers `result`, for its lifetime.
class Recorder {
public:
    explicit Recorder(int result = Ok);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    int result;
    std::vector<Call> calls;
};

} // namespace shell
