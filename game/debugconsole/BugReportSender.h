#pragma once
// BugReportSender: sends bug reports to a web service as multipart HTTP POSTs: a message, a text
// uploaded as a file, a text packed into a zip archive, a texture or a screenshot uploaded as PNG.
//
// Nothing here names a service: the two endpoints (messages; file uploads) are player preferences
// that have no default (MessageEndpointKey, UploadEndpointKey). With one unset, nothing is sent, a
// warning is logged and the operation yields "". Only https:// endpoints (peer and host verified)
// and http:// ones on the loopback host are used; redirects are not followed; a request gives up
// after TimeoutKey seconds (60 unless set) and ends cancelled when play stops.
//
// Every form starts with the two values given to Configure, which stay in memory only. The log
// (which a report uploads) never receives the values, the endpoints or the service's answers: an
// error names what failed with at most ErrorAnswerBytes of the answer, the values masked.
//
// Each operation yields the reference extracted from the service's answer
// ({"url": "https://..."}: the address), or "" on failure: a transport error, a time-out, an HTTP
// status of 400 or more, an answer over MaxAnswerBytes or an answer that carries ErrorMarker. A
// request body over MaxBodyBytes, or a zip or PNG that cannot be built, fails the task unsent.
//
// Form fields, in order:
//   message post (message endpoint): key, sender, message, reference
//   text upload  (upload endpoint):  key, token, content, reference, kind
//   file upload  (upload endpoint):  key, token, reference, comment, filename, file (bytes)
// File and zip entry names lose CR, LF, quotes, slashes and "..".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/task/Task.h"

namespace game::debugconsole {

class BugReportSender {
 public:
  static constexpr const char* MessageEndpointKey = "DebugConsole.BugReport.MessageEndpoint";
  static constexpr const char* UploadEndpointKey = "DebugConsole.BugReport.UploadEndpoint";
  static constexpr const char* TimeoutKey = "DebugConsole.BugReport.TimeoutSeconds";
  static constexpr const char* ErrorMarker = "\"error\"";
  static constexpr size_t MaxAnswerBytes = 64 * 1024;
  static constexpr size_t MaxBodyBytes = 32 * 1024 * 1024;
  static constexpr size_t ErrorAnswerBytes = 256;
  static constexpr const char* ZipMime = "application/zip";
  static constexpr const char* PngMime = "image/png";

  // Stores the two values every form starts with (in memory only).
  static void Configure(std::string value1, std::string value2);

  static engine::Task<std::string> PostMessageAsync(std::string message, std::string reference);
  static engine::Task<std::string> UploadTextAsync(std::string content, std::string reference, std::string kind);
  static engine::Task<std::string> UploadFileAsync(std::vector<uint8_t> bytes, std::string mimeType, std::string reference,
                                                   std::string fileName, std::string comment);
  static engine::Task<std::string> UploadZippedTextAsync(std::string content, std::string entryName, std::string reference,
                                                         std::string fileName, std::string comment);
  static engine::Task<std::string> UploadTextureAsync(engine::Ref<engine::Texture2D> texture, std::string reference,
                                                      std::string fileName, std::string comment);
  // Waits for the end of the frame and sends the screen's picture; fails without a display.
  static engine::Task<std::string> UploadScreenshotAsync(std::string reference, std::string comment, std::string fileName);

  // A zip archive (deflate) of one UTF-8 entry holding content.
  static std::vector<uint8_t> ZipText(const std::string& content, const std::string& entryName);
  // name without CR, LF, quotes, slashes and "..".
  static std::string SafeName(std::string name);
  // The reference in a service answer ("" when none).
  static std::string ExtractReference(const std::string& answer);

  // Forgets the configured values (tests).
  static void ResetForTests();
};

}  // namespace game::debugconsole
