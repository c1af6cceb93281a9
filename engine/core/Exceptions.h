#pragma once
// The engine's error types. Errors are exceptions, as in the engine the game was designed for;
// OperationCanceledException is distinct so callers can absorb cancellation.

#include <stdexcept>
#include <string>

namespace engine {

// Base of the engine's own exceptions.
class EngineException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArgumentException : public EngineException {
 public:
  using EngineException::EngineException;
};

class ArgumentNullException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class InvalidOperationException : public EngineException {
 public:
  using EngineException::EngineException;
};

class InvalidCastException : public EngineException {
 public:
  using EngineException::EngineException;
};

class TimeoutException : public EngineException {
 public:
  using EngineException::EngineException;
};

class NotSupportedException : public EngineException {
 public:
  using EngineException::EngineException;
};

// Text that is not in the expected format (a number that does not parse).
class FormatException : public EngineException {
 public:
  using EngineException::EngineException;
};

class IOException : public EngineException {
 public:
  using EngineException::EngineException;
};

// Access through a null or destroyed engine object reference.
class NullReferenceException : public EngineException {
 public:
  using EngineException::EngineException;
};

// A cancelled wait or task. Not derived from EngineException on purpose: catching engine
// errors must not swallow cancellation.
class OperationCanceledException : public std::exception {
 public:
  OperationCanceledException() = default;
  const char* what() const noexcept override { return "The operation was canceled."; }
};

}  // namespace engine
