/*
 * Sends bug reports as web form posts. The public methods build the form fields, and Send checks
 * the size, looks up the endpoint in the player preferences, posts, and extracts a reference from
 * the answer. Zipped text and textures go through the file upload, and a screenshot through the
 * texture upload first. Configure has to run before a send for the two shared values to be filled
 * in. A failed request, an error answer or a missing endpoint is logged and yields an empty
 * string, while an oversized form throws.
 */
#include "game/debugconsole/BugReportSender.h"

#include <zip.h>

#include <initializer_list>
#include <regex>

#include <fmt/format.h>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ScreenCapture.h"
#include "engine/task/Waits.h"

namespace game::debugconsole {
namespace {

struct Values {
  std::string value1;
  std::string value2;
};

Values& S() {
  static Values values;
  return values;
}

// text with every configured value and the endpoint replaced by "***".
std::string Masked(std::string text, const std::string& endpoint) {
  for (const std::string* secret : std::initializer_list<const std::string*>{&S().value1, &S().value2, &endpoint}) {
    // An empty string matches at every position, so without this skip the loop below would insert
    // masks without end.
    if (secret->empty()) continue;
    // The search resumes after the three asterisks: "abc" in "x=abc;" is found at 2, and scanning
    // goes on from 5.
    for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3)) text.replace(at, secret->size(), "***");
  }
  return text;
}

engine::Task<std::string> Send(const char* endpointKey, std::vector<engine::FormField> form) {
  // Field values are counted, file bytes included, but not names or the encoding around them. The
  // check precedes the endpoint lookup, so an oversized report throws even when no endpoint is
  // set.
  size_t body = 0;
  for (const auto& f : form) body += f.value.size();
  if (body > BugReportSender::MaxBodyBytes) {
    throw engine::ArgumentException(fmt::format("A bug report of {} bytes is over the limit of {} bytes; nothing was sent", body,
                                                BugReportSender::MaxBodyBytes));
  }
  const std::string endpoint = engine::PlayerPrefs::GetString(endpointKey, "");
  if (endpoint.empty()) {
    engine::Log::Warning(fmt::format("Bug report not sent: no endpoint is set (player preference {})", endpointKey));
    co_return std::string();
  }
  engine::PostOptions options;
  options.timeoutSeconds = engine::PlayerPrefs::GetInt(BugReportSender::TimeoutKey, 60);
  if (options.timeoutSeconds <= 0) options.timeoutSeconds = 60;
  options.maxBytes = BugReportSender::MaxAnswerBytes;
  std::string answer;
  try {
    answer = co_await engine::WebRequest::PostFormAsync(endpoint, std::move(form), {}, options);
  } catch (const engine::WebRequestException& e) {
    engine::Log::Error(fmt::format("Bug report failed: {}", Masked(e.what(), endpoint)));
    co_return std::string();
  }
  if (answer.find(BugReportSender::ErrorMarker) != std::string::npos) {
    engine::Log::Error(fmt::format("Bug report failed: the service answered with an error: {}",
                                   Masked(answer.substr(0, BugReportSender::ErrorAnswerBytes), endpoint)));
    co_return std::string();
  }
  co_return BugReportSender::ExtractReference(answer);
}

engine::FormField Field(const char* name, std::string value) { return {name, std::move(value), {}, {}}; }

}  // namespace

void BugReportSender::Configure(std::string value1, std::string value2) {
  S().value1 = std::move(value1);
  S().value2 = std::move(value2);
}

void BugReportSender::ResetForTests() { S() = {}; }

std::string BugReportSender::SafeName(std::string name) {
  // Separators go first because their removal can bring two dots together: "./." becomes "..",
  // which the loop then erases. The result may be empty.
  std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '/' || c == '\\'; });
  for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) name.erase(at, 2);
  return name;
}

// The outer pattern finds the first quoted "url" member, and the inner one takes the web address
// out of it. If either finds nothing, the result is empty.
std::string BugReportSender::ExtractReference(const std::string& answer) {
  static const std::regex outer(R"re("url"\s*:\s*"[^"]*")re");
  static const std::regex inner(R"re(https?://[^"\s]+)re");
  std::smatch first;
  if (!std::regex_search(answer, first, outer)) return {};
  const std::string part = first.str();
  std::smatch second;
  if (!std::regex_search(part, second, inner)) return {};
  return second.str();
}

engine::Task<std::string> BugReportSender::PostMessageAsync(std::string message, std::string reference) {
  return Send(MessageEndpointKey, {Field("key", S().value1), Field("sender", S().value2), Field("message", std::move(message)),
                                   Field("reference", std::move(reference))});
}

engine::Task<std::string> BugReportSender::UploadTextAsync(std::string content, std::string reference, std::string kind) {
  return Send(UploadEndpointKey, {Field("key", S().value1), Field("token", S().value2), Field("content", std::move(content)),
                                  Field("reference", std::move(reference)), Field("kind", std::move(kind))});
}

engine::Task<std::string> BugReportSender::UploadFileAsync(std::vector<uint8_t> bytes, std::string mimeType, std::string reference,
                                                           std::string fileName, std::string comment) {
  fileName = SafeName(std::move(fileName));
  // The file part falls back to the name "file", while the separate "filename" field stays empty
  // when no usable name is left.
  engine::FormField file{"file", std::string(bytes.begin(), bytes.end()), fileName.empty() ? "file" : fileName, std::move(mimeType)};
  return Send(UploadEndpointKey, {Field("key", S().value1), Field("token", S().value2), Field("reference", std::move(reference)),
                                  Field("comment", std::move(comment)), Field("filename", fileName), std::move(file)});
}

std::vector<uint8_t> BugReportSender::ZipText(const std::string& content, const std::string& entryName) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw engine::IOException(fmt::format("The report archive cannot be made: {}", zip_error_strerror(&error)));
  // Closing the archive gives up its reference to the buffer; this extra one keeps the buffer
  // readable afterwards and is released at the end.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // Always throws, so the code after each check can rely on success. The reason arrives as a
  // string copied before the discard frees the archive it came from.
  auto fail = [&](const std::string& why) {
    if (archive) zip_discard(archive);
    zip_source_free(buffer);
    zip_error_fini(&error);
    throw engine::IOException("The report archive cannot be made: " + why);
  };
  if (!archive) fail(zip_error_strerror(&error));
  std::string name = SafeName(entryName);
  if (name.empty()) name = "report.txt";
  // The archive refers to the text without copying or freeing it, so content must stay alive until
  // zip_close has read it.
  zip_source_t* entry = zip_source_buffer(archive, content.data(), content.size(), 0);
  if (!entry) fail(zip_strerror(archive));
  const zip_int64_t index = zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive owns the entry source only once the add has succeeded; after a failed add it
    // must be freed here.
    zip_source_free(entry);
    fail(zip_strerror(archive));
  }
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  if (zip_close(archive) != 0) fail(zip_strerror(archive));
  // A successful close has freed the archive, so a later fail must not discard it again; a failed
  // close leaves that to fail.
  archive = nullptr;
  std::vector<uint8_t> bytes;
  if (zip_source_open(buffer) != 0) fail("it cannot be read back");
  uint8_t chunk[1 << 14];
  zip_int64_t n;
  while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  zip_source_close(buffer);
  if (n < 0) fail("it cannot be read back");
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

engine::Task<std::string> BugReportSender::UploadZippedTextAsync(std::string content, std::string entryName, std::string reference,
                                                                 std::string fileName, std::string comment) {
  // The archive is built before the upload task exists, so its IOException reaches the caller
  // directly. The size limit then applies to the compressed bytes, not to the original text.
  return UploadFileAsync(ZipText(content, entryName), ZipMime, std::move(reference), std::move(fileName), std::move(comment));
}

engine::Task<std::string> BugReportSender::UploadTextureAsync(engine::Ref<engine::Texture2D> texture, std::string reference,
                                                              std::string fileName, std::string comment) {
  if (!texture) throw engine::ArgumentNullException("The bug report needs a texture");
  return UploadFileAsync(texture->EncodeToPNG(), PngMime, std::move(reference), std::move(fileName), std::move(comment));
}

engine::Task<std::string> BugReportSender::UploadScreenshotAsync(std::string reference, std::string comment, std::string fileName) {
  co_await engine::Yield(engine::PlayerLoopTiming::EndOfFrame);
  engine::Ref<engine::Texture2D> picture = engine::ScreenCapture::CaptureScreenshotAsTexture();
  if (!picture) throw engine::InvalidOperationException("No screen picture to send: the display keeps no pixels");
  // The last two arguments change places: this method takes the comment first, the texture upload
  // the file name first.
  co_return co_await UploadTextureAsync(std::move(picture), std::move(reference), std::move(fileName), std::move(comment));
}

}  // namespace game::debugconsole
