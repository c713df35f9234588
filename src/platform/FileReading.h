// Reading a small file whole, for the files the window keeps for itself (saved progress,
// settings): never blocking on a pipe, never reading more than the caller's limit.
#pragma once

#include <cstddef>
#include <string>

enum class TReadOutcome { roRead, roMissing, roNotRegular, roTooLarge, roFailed };

// Opens Path without waiting (a pipe without a writer does not hold the caller), tests
// the open descriptor (not the name, which may change in between) for a regular file of
// at most MaxBytes, and reads it whole into Bytes. Reason says what else it is, for a
// person ("a pipe", "larger than 1048576 bytes", the system's reason).
TReadOutcome ReadSmallFile(const std::string& Path, size_t MaxBytes, std::string& Bytes, std::string& Reason);
