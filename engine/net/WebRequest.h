#pragma once
// WebRequest: downloads over HTTP and HTTPS (libcurl), driven from the player loop on the main
// thread; a transfer never blocks a frame.
//
// DownloadToFileAsync(url, destination, token, options) writes the response body to a unique
// temporary file beside destination; once complete, options.verify (when set) checks that file,
// and it is then renamed onto destination. The task completes on a later frame. It fails with
// WebRequestException on a network error, an HTTP status of 400 or more, a body larger than
// options.maxBytes, a failed check or a failed rename, and ends cancelled (OperationCanceledException)
// when the token is cancelled or play stops; in every such case no file is left at destination or
// beside it, and an existing destination is left as it was. Only http:// and https:// addresses are
// followed; redirects are not.
//
// PostFormAsync(url, form, token, options) sends the fields of form, in order, as one multipart
// POST and yields the answer's body. Only https:// addresses (peer and host verified) and http://
// addresses of the loopback host are accepted (others fail with WebRequestException before anything
// is sent). It fails like a download (network error, HTTP status 400 or more, an answer over
// options.maxBytes, a time-out) and ends cancelled on the token or when play stops. Its error texts
// never carry the address, the fields or the answer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/task/Task.h"

namespace engine {

class WebRequestException : public IOException {
 public:
  WebRequestException(std::string message, long responseCode) : IOException(std::move(message)), m_responseCode(responseCode) {}
  // The HTTP status (0 when no response arrived).
  long ResponseCode() const noexcept { return m_responseCode; }

 private:
  long m_responseCode;
};

struct DownloadOptions {
  // Checks the complete download before it is moved into place; throwing rejects it (the error
  // text becomes the failure's).
  std::function<void(const std::filesystem::path& file)> verify;
  // Whole-transfer limit in seconds (0: none) and connection limit (30 s by default).
  long timeoutSeconds = 0;
  long connectTimeoutSeconds = 30;
  // The largest body accepted (0: any).
  uint64_t maxBytes = 0;
};

// One field of a multipart form: a text value, or a file part when fileName is set.
struct FormField {
  std::string name;
  std::string value;
  std::string fileName;
  std::string mimeType;
};

struct PostOptions {
  long timeoutSeconds = 60;
  long connectTimeoutSeconds = 30;
  // The largest answer accepted (0: any).
  uint64_t maxBytes = 0;
};

class WebRequest {
 public:
  static Task<std::string> PostFormAsync(std::string url, std::vector<FormField> form, CancellationToken token = {},
                                         PostOptions options = {});
  // Whether url is an http:// or https:// address whose host is the loopback host (127.0.0.0/8,
  // ::1, localhost).
  static bool IsLoopbackAddress(const std::string& url);
  static Task<> DownloadToFileAsync(std::string url, std::filesystem::path destination, CancellationToken token = {},
                                    DownloadOptions options = {});
  // Transfers under way.
  static int ActiveCount();
};

}  // namespace engine
