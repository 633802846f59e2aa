#pragma once
// The hive files on disk: reading with a per-process cache that is checked against the file on
// every read, and changing under an exclusive lock with an atomic replace.
#include "HiveTree.h"
#include <functional>

namespace platform::registry::detail {

// The hive as it is on disk now (an empty tree when there is no file, the hive is not
// stored, or the file is damaged or unreadable). Never null.
std::shared_ptr<const KeyNode> readHive(Hive hive);

// Locks the hive, re-reads it, lets change() edit the tree and, when change() returns true,
// writes the result. False when the hive is not stored, change() declined, or the file could
// not be written.
bool modifyHive(Hive hive, const std::function<bool(KeyNode& root)>& change);

} // namespace platform::registry::detail
