/*
 * Runs HTTP downloads and form posts on one libcurl multi handle that a player loop callback
 * advances, so the code that starts a request returns at once with a task. Both entry points build
 * a Transfer, configure its easy handle and put it on a shared list. Each frame Pump lets libcurl
 * move data through WriteBody, takes finished transfers off the list and passes them to Finish,
 * which completes the task. Failure, cancellation and a state reset all go through Discard, which
 * releases handles and the partial file before the task is told.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/StaticState.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Transfers advance just before the asset loads of the frame.
constexpr int WebRequestOrder = LoopOrder::AssetLoads - 10;

// One request and all it owns. It is held by shared_ptr because libcurl and the cancellation
// callback keep its raw address, so it must not move while the list grows.
struct Transfer {
  // A form post keeps its answer in memory instead of a file.
  bool post = false;
  // Must stay alive as long as the easy handle that sends it.
  curl_mime* mime = nullptr;
  std::string answer;
  TaskCompletionSource<std::string> answerSource;
  std::string url;
  fs::path destination;
  // Empty when there is no temporary file to remove.
  fs::path partial;
  DownloadOptions options;
  TaskCompletionSource<> source;
  CancellationTokenRegistration registration;
  CURL* easy = nullptr;
  FILE* file = nullptr;
  // Body bytes delivered so far, compared with options.maxBytes.
  uint64_t received = 0;
  // Lets Finish tell a size abort from a genuine write error, since libcurl reports both with the
  // same code.
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

// The multi handle survives a reset; the transfers and the generation do not. The generation
// records which engine's loop already has Pump, with 0 for none.
struct State {
  CURLM* multi = nullptr;
  std::vector<std::shared_ptr<Transfer>> transfers;
  uint64_t engineGeneration = 0;
};

void ResetState();

// The first call initialises libcurl before any handle is made and registers the reset; later
// calls return the same state.
State& S() {
  static State state = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    RegisterStaticReset(&ResetState);
    State s;
    s.multi = curl_multi_init();
    return s;
  }();
  return state;
}

// Closes the transfer and removes its partial file.
void Discard(Transfer& t) {
  t.registration.Dispose();
  // The easy handle goes first: it must leave the multi handle before cleanup, and it still refers
  // to the form and the file released below.
  if (t.easy) {
    curl_multi_remove_handle(S().multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.mime) {
    curl_mime_free(t.mime);
    t.mime = nullptr;
  }
  if (t.file) {
    std::fclose(t.file);
    t.file = nullptr;
  }
  if (!t.partial.empty()) {
    std::error_code ec;
    fs::remove(t.partial, ec);
    t.partial.clear();
  }
}

// Removes the transfer from the list and hands over its ownership. The pointer is only compared,
// never followed, so one that is no longer listed just gives null.
std::shared_ptr<Transfer> Take(Transfer* raw) {
  auto& list = S().transfers;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == raw) {
      auto t = *it;
      list.erase(it);
      return t;
    }
  }
  return nullptr;
}

// Releases everything before completing the task, so the partial file is already gone when the
// caller sees the error. A post's message leaves out the address.
void Fail(const std::shared_ptr<Transfer>& t, const std::string& why, long code) {
  Discard(*t);
  if (t->post) {
    t->answerSource.TrySetException(std::make_exception_ptr(WebRequestException(fmt::format("The form post failed: {}", why), code)));
    return;
  }
  t->source.TrySetException(std::make_exception_ptr(WebRequestException(fmt::format("Downloading '{}' failed: {}", t->url, why), code)));
}

// Does nothing when the transfer has already left the list. Both sources are cancelled because
// only the one matching the request's kind has handed out a task.
void Cancel(Transfer* raw) {
  auto t = Take(raw);
  if (!t) return;
  Discard(*t);
  t->source.TrySetCanceled();
  t->answerSource.TrySetCanceled();
}

void ResetState() {
  // The list is moved out first, so the loop does not walk the shared list while tasks are being
  // completed.
  auto transfers = std::move(S().transfers);
  S().transfers.clear();
  S().engineGeneration = 0;
  for (auto& t : transfers) {
    Discard(*t);
    t->source.TrySetCanceled();
    t->answerSource.TrySetCanceled();
  }
}

// libcurl calls this for each piece of the body, and any return value other than n aborts the
// transfer. With maxBytes 10, pieces of 6 and 4 bytes pass, while 6 and 5 make 11 and stop it.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  t->received += n;
  if (t->options.maxBytes && t->received > t->options.maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  if (t->post) {
    t->answer.append(data, n);
    return n;
  }
  return std::fwrite(data, 1, n, t->file);
}

// Expects a transfer already taken off the list but with its easy handle still open, because the
// status is read from it before Discard.
void Finish(const std::shared_ptr<Transfer>& t, CURLcode result) {
  long code = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
  // Tested before result, which would otherwise show only a general write error.
  if (t->tooLarge) return Fail(t, fmt::format("the body is larger than {} bytes", t->options.maxBytes), code);
  if (result != CURLE_OK) {
    if (result == CURLE_HTTP_RETURNED_ERROR) return Fail(t, fmt::format("the server answered {}", code), code);
    // The error buffer may name the host; a post reports the generic text only.
    return Fail(t, t->error[0] && !t->post ? t->error : curl_easy_strerror(result), code);
  }
  if (t->post) {
    // Moved out before the release, so the task receives the body without a copy.
    std::string answer = std::move(t->answer);
    Discard(*t);
    t->answerSource.TrySetResult(std::move(answer));
    return;
  }
  // The data must reach the disk before the rename, or a crash could leave an incomplete file
  // under the final name.
  if (std::fflush(t->file) != 0 || ::fsync(fileno(t->file)) != 0) return Fail(t, std::strerror(errno), code);
  std::fclose(t->file);
  // Keeps Discard from closing the file a second time.
  t->file = nullptr;
  if (t->options.verify) {
    try {
      t->options.verify(t->partial);
    } catch (const std::exception& e) {
      return Fail(t, e.what(), code);
    }
  }
  std::error_code ec;
  // The partial file lies in the destination's folder, so this is a rename within one directory
  // that replaces an existing file in one step.
  fs::rename(t->partial, t->destination, ec);
  if (ec) return Fail(t, fmt::format("the file cannot be put in place: {}", ec.message()), code);
  // The name has been given up, so Discard has nothing to delete.
  t->partial.clear();
  Discard(*t);
  t->source.TrySetResult();
}

void Pump() {
  State& s = S();
  if (s.transfers.empty()) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
    // Copied now because msg becomes invalid once Finish removes the handle from the multi handle.
    const CURLcode result = msg->data.result;
    if (auto t = Take(raw)) Finish(t, result);
  }
}

}  // namespace

Task<> WebRequest::DownloadToFileAsync(std::string url, fs::path destination, CancellationToken token, DownloadOptions options) {
  Engine* engine = Engine::Current();
  if (!engine) throw InvalidOperationException("Web requests need a running engine");
  if (destination.empty()) throw ArgumentException("The download needs a destination file");
  State& s = S();
  // Adds Pump once per engine generation; a second request under the same generation skips this,
  // so transfers are not pumped twice a frame.
  if (s.engineGeneration != engine->Generation()) {
    s.engineGeneration = engine->Generation();
    engine->Loop().Add(LoopPhase::Update, WebRequestOrder, [] { Pump(); });
  }
  auto t = std::make_shared<Transfer>();
  t->url = std::move(url);
  t->destination = std::move(destination);
  t->options = std::move(options);
  Task<> task = t->source.Task();
  // Checked before the temporary file is created, so an early cancel touches nothing on disk.
  if (token.IsCancellationRequested()) {
    t->source.TrySetCanceled();
    return task;
  }
  fs::path folder = t->destination.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / fmt::format(".{}.XXXXXX.part", t->destination.filename().string())).string();
  // The 5 is the length of ".part". For "a.bin" the pattern is ".a.bin.XXXXXX.part"; the call
  // replaces the X's in place and creates the file, so pattern then holds its real name.
  const int fd = ::mkstemps(pattern.data(), 5);
  if (fd < 0) {
    t->source.TrySetException(std::make_exception_ptr(WebRequestException(
        fmt::format("Downloading '{}' failed: no temporary file beside '{}': {}", t->url, t->destination.string(), std::strerror(errno)), 0)));
    return task;
  }
  t->partial = pattern;
  t->file = ::fdopen(fd, "wb");
  // Unbuffered: libcurl hands over whole chunks, and the partial file shows what has arrived.
  if (t->file) std::setvbuf(t->file, nullptr, _IONBF, 0);
  t->easy = curl_easy_init();
  if (!t->file || !t->easy) {
    // Without a FILE the descriptor still belongs to this method; with one, Discard's fclose
    // closes it.
    if (!t->file) ::close(fd);
    Fail(t, "out of resources", 0);
    return task;
  }
  curl_easy_setopt(t->easy, CURLOPT_URL, t->url.c_str());
  curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
  // Makes a status of 400 or more end as CURLE_HTTP_RETURNED_ERROR instead of saving the error
  // page.
  curl_easy_setopt(t->easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT, t->options.connectTimeoutSeconds);
  if (t->options.timeoutSeconds > 0) curl_easy_setopt(t->easy, CURLOPT_TIMEOUT, t->options.timeoutSeconds);
  curl_multi_add_handle(s.multi, t->easy);
  s.transfers.push_back(t);
  if (token.CanBeCanceled()) {
    Transfer* raw = t.get();
    // Registered after the transfer is listed, because Cancel looks it up there.
    t->registration = token.Register([raw] { Cancel(raw); });
  }
  return task;
}

// Uses libcurl's own URL parser rather than a text search, so a name placed before an "@" counts
// as user information and not as the host. An address that does not parse gives false.
bool WebRequest::IsLoopbackAddress(const std::string& url) {
  CURLU* u = curl_url();
  bool loopback = false;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string s = scheme, h = host;
      loopback = (s == "http" || s == "https") && (h == "localhost" || h == "[::1]" || h.starts_with("127."));
    }
    // Either string may still be null here, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return loopback;
}

Task<std::string> WebRequest::PostFormAsync(std::string url, std::vector<FormField> form, CancellationToken token, PostOptions options) {
  Engine* engine = Engine::Current();
  if (!engine) throw InvalidOperationException("Web requests need a running engine");
  State& s = S();
  if (s.engineGeneration != engine->Generation()) {
    s.engineGeneration = engine->Generation();
    engine->Loop().Add(LoopPhase::Update, WebRequestOrder, [] { Pump(); });
  }
  auto t = std::make_shared<Transfer>();
  t->post = true;
  t->url = std::move(url);
  // Only the size limit is kept in the transfer, for WriteBody; the time limits are read straight
  // from options below.
  t->options.maxBytes = options.maxBytes;
  Task<std::string> task = t->answerSource.Task();
  if (token.IsCancellationRequested()) {
    t->answerSource.TrySetCanceled();
    return task;
  }
  // The prefixes are compared case-sensitively. Fail works here although no handle exists yet,
  // since Discard skips whatever is unset.
  if (!t->url.starts_with("https://") && !(t->url.starts_with("http://") && IsLoopbackAddress(t->url))) {
    Fail(t, "only https:// addresses, and http:// to this machine, are accepted", 0);
    return task;
  }
  t->easy = curl_easy_init();
  if (!t->easy) {
    Fail(t, "out of resources", 0);
    return task;
  }
  t->mime = curl_mime_init(t->easy);
  for (const auto& field : form) {
    curl_mimepart* part = curl_mime_addpart(t->mime);
    curl_mime_name(part, field.name.c_str());
    // libcurl copies the names and values, so form may go away when this method returns. The
    // explicit size lets a value contain zero bytes.
    curl_mime_data(part, field.value.data(), field.value.size());
    if (!field.fileName.empty()) curl_mime_filename(part, field.fileName.c_str());
    if (!field.mimeType.empty()) curl_mime_type(part, field.mimeType.c_str());
  }
  curl_easy_setopt(t->easy, CURLOPT_URL, t->url.c_str());
  curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t->easy, CURLOPT_MIMEPOST, t->mime);
  curl_easy_setopt(t->easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name.
  curl_easy_setopt(t->easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t->easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  if (options.timeoutSeconds > 0) curl_easy_setopt(t->easy, CURLOPT_TIMEOUT, options.timeoutSeconds);
  curl_multi_add_handle(s.multi, t->easy);
  s.transfers.push_back(t);
  if (token.CanBeCanceled()) {
    Transfer* raw = t.get();
    t->registration = token.Register([raw] { Cancel(raw); });
  }
  return task;
}

// A transfer stops counting once it is taken off the list, before its task completes.
int WebRequest::ActiveCount() { return static_cast<int>(S().transfers.size()); }

}  // namespace engine
