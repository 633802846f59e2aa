#pragma once
// The handlers the comment editor calls back on the browser that asked it to edit a comment,
// so that the browser shows the new text. A browser implements the one it has.

// Most browsers reload themselves with their refresh handler.
class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual void cmdRefresh_Click() = 0;
};

// The sequence browser shows comments in its details, which it re-reads for the selected entry.
class SequenceListHost {
public:
    virtual ~SequenceListHost() = default;
    virtual void lstSeq_Click() = 0;
};
