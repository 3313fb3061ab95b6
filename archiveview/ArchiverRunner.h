#pragma once

namespace archive {
struct ArchiverCommand;
}

namespace archiveview {

// Runs an archiver's command through the command interpreter and returns
// once it has ended; its exit status is not looked at. The application runs
// it on the terminal, the screen given up meanwhile; Import all
// descriptions runs it away from the terminal; tests record it. Whatever
// runs an archiver receives one by reference.
class ArchiverRunner {
public:
    virtual void RunArchiver(const archive::ArchiverCommand& command) = 0;

protected:
    ~ArchiverRunner() = default;
};

}  // namespace archiveview
