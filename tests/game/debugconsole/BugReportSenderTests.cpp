/*
 * Runs BugReportSender against a loopback HTTP service and checks what the service received, what
 * the task yields and what was logged. A typical test starts a BugReportServer, stores its URLs in
 * PlayerPrefs through PointAt, steps frames in Await until the task ends, then reads the recorded
 * forms. The server has to exist before PointAt, because its port is known only once it is bound.
 * The sender is configured through static calls, so the fixture resets it around each test.
 * Rejected answers, time-outs and refused endpoints show up as an empty string plus a log entry,
 * while cancelled, oversized and headless screenshot requests throw from GetResult.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <zip.h>

#include <chrono>
#include <memory>
#include <optional>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/BugReportSender.h"
#include "game/debugconsole/LogCapture.h"
#include "game/debugconsole/SystemInfoSource.h"
#include "tests/game/debugconsole/BugReportServer.h"

namespace game::debugconsole {
namespace {

using engine::PlayerPrefs;
using game::testing::BugReportServer;
using game::testing::ReceivedField;

// The two values differ so that a form carrying them in swapped fields fails, and both are
// distinctive enough to search for in logs and zipped text.
constexpr const char* Value1 = "first-secret-value";
constexpr const char* Value2 = "second-secret-value";
// A successful task yields the url value of this JSON, not the whole answer. The address is only
// compared as text.
constexpr const char* GoodAnswer = R"({"ok": true, "url": "https://reports.test/r/42"})";

// Shared set-up for the tests that send while a world is running. Tests that must destroy the
// world themselves use a plain TEST instead.
class BugReportSenderTest : public ::testing::Test {
 protected:
  // The reset comes before Configure, so the two values are the last sender state set before the
  // test body runs.
  void SetUp() override {
    // The assertions read world.Logs(), so the errors these tests provoke need not appear on
    // stderr.
    engine::Log::SetStderrSink(false);
    BugReportSender::ResetForTests();
    BugReportSender::Configure(Value1, Value2);
  }
  void TearDown() override {
    BugReportSender::ResetForTests();
    engine::Log::SetStderrSink(true);
  }

  // Steps frames until the task ends (bounded by wall-clock time: the server runs on its own thread).
  std::string Await(engine::Task<std::string> task) {
    // The steady clock cannot be set back or forward, so a system time change neither shortens nor
    // extends the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < until) world.Step();
    EXPECT_TRUE(task.IsCompleted());
    // A task that never ended gives a text no caller expects. It must differ from the empty
    // string, or a hang would pass for a properly reported failure.
    return task.IsCompleted() ? task.GetResult() : std::string("<pending>");
  }

  // Call this before sending, and again for each new server, since each one listens on its own
  // port.
  void PointAt(const std::string& messageUrl, const std::string& uploadUrl) {
    PlayerPrefs::SetString(BugReportSender::MessageEndpointKey, messageUrl);
    PlayerPrefs::SetString(BugReportSender::UploadEndpointKey, uploadUrl);
  }

  // No captured message names a configured value, an endpoint or the answer.
  void ExpectNothingSecretLogged(const std::string& endpoint) {
    // Covers whatever was logged since the last ClearLogs. Callers pass scheme, host and port
    // without a path, which is the common start of both endpoints, so one search finds either of
    // them.
    for (const auto& m : world.Logs()) {
      EXPECT_EQ(m.text.find(Value1), std::string::npos) << m.text;
      EXPECT_EQ(m.text.find(Value2), std::string::npos) << m.text;
      EXPECT_EQ(m.text.find(endpoint), std::string::npos) << m.text;
    }
  }

  // Built before SetUp and destroyed after TearDown, so the sender is reset while the world still
  // exists.
  engine::testing::TestWorld world;
};

// Comparing the whole list of names checks order, count and duplicates at once, so an extra or
// repeated field also fails.
std::vector<std::string> Names(const std::vector<ReceivedField>& fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name);
  return names;
}

// The first request is awaited before the second starts, which fixes the order of the recorded
// forms and paths.
TEST_F(BugReportSenderTest, FormsCarryTheirFieldsInOrderToTheirEndpoints) {
  BugReportServer server(200, GoodAnswer);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  EXPECT_EQ(Await(BugReportSender::PostMessageAsync("it broke", "ref-1")), "https://reports.test/r/42");
  EXPECT_EQ(Await(BugReportSender::UploadTextAsync("some text", "ref-2", "log")), "https://reports.test/r/42");
  const auto forms = server.Forms();
  // An assertion that stops the test, because the lines below index into both forms.
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/message", "/upload"}));
  EXPECT_EQ(Names(forms[0]), (std::vector<std::string>{"key", "sender", "message", "reference"}));
  EXPECT_EQ(forms[0][0].content, Value1);
  EXPECT_EQ(forms[0][1].content, Value2);
  EXPECT_EQ(forms[0][2].content, "it broke");
  EXPECT_EQ(Names(forms[1]), (std::vector<std::string>{"key", "token", "content", "reference", "kind"}));
  EXPECT_EQ(forms[1][4].content, "log");
  ExpectNothingSecretLogged(server.Url("http", ""));
}

// Both names go in with unsafe characters. The entry name loses its leading dots, the slash, CR
// and LF and becomes log.txt; the archive name loses the quote and the slash and becomes
// report.zip.
TEST_F(BugReportSenderTest, AZippedLogArrivesAsOneUtf8Entry) {
  BugReportServer server(200, GoodAnswer);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  // The last word is four characters but twelve bytes in UTF-8, so a size counted in characters
  // would cut the entry short.
  const std::string log = "[Log] started\n[Error] 失敗した\n";
  EXPECT_EQ(Await(BugReportSender::UploadZippedTextAsync(log, "../log\r\n.txt", "ref", "report\"/.zip", "comment")),
            "https://reports.test/r/42");
  const auto forms = server.Forms();
  ASSERT_EQ(forms.size(), 1u);
  // Stops the test on a mismatch, since indexes 4 and 5 are read next.
  ASSERT_EQ(Names(forms[0]), (std::vector<std::string>{"key", "token", "reference", "comment", "filename", "file"}));
  EXPECT_EQ(forms[0][4].content, "report.zip");
  const ReceivedField& file = forms[0][5];
  EXPECT_EQ(file.fileName, "report.zip");
  EXPECT_EQ(file.contentType, BugReportSender::ZipMime);

  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the buffer. The bytes belong to forms, which must therefore
  // outlive the archive.
  zip_source_t* source = zip_source_buffer_create(file.content.data(), file.content.size(), 0, &error);
  // Once this succeeds the archive owns the source, so zip_close releases both and the source is
  // not freed separately.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
  EXPECT_STREQ(zip_get_name(archive, 0, 0), "log.txt");
  zip_stat_t stat;
  ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
  EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
  // Sized from the uncompressed length, so a single read can take in the whole entry.
  std::string content(stat.size, '\0');
  zip_file_t* entry = zip_fopen_index(archive, 0, 0);
  // Comparing the count catches a short read as well as the negative result of a failed one.
  ASSERT_EQ(zip_fread(entry, content.data(), content.size()), static_cast<zip_int64_t>(content.size()));
  zip_fclose(entry);
  zip_close(archive);
  EXPECT_EQ(content, log);
  EXPECT_EQ(content.find(Value1), std::string::npos);
}

// Zips the real composed report rather than a fixed text, so a configured value or endpoint that
// slipped into the log or the system details would be found here.
TEST_F(BugReportSenderTest, AReportZipCarriesTheLogAndNoConfiguredValue) {
  BugReportServer server(200, GoodAnswer);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  // Registering comes before the error is logged, or the capture would miss it. Clearing drops
  // messages left by earlier tests, since the capture is a single shared instance.
  LogCapture::Instance().Register();
  LogCapture::Instance().Clear();
  engine::Log::Error("the report's error");
  const std::string composed = SystemInfoSource().Compose();
  EXPECT_EQ(Await(BugReportSender::UploadZippedTextAsync(composed, "report.txt", "ref", "report.zip", "")),
            "https://reports.test/r/42");
  const auto forms = server.Forms();
  ASSERT_EQ(forms.size(), 1u);
  // The file is expected at index 5 although the comment is empty, so the comment field must be
  // sent even then. The reference points into forms, which keeps the bytes alive while the archive
  // is open.
  const std::string& zipped = forms[0].at(5).content;
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(zip_source_buffer_create(zipped.data(), zipped.size(), 0, &error), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
  std::string content(stat.size, '\0');
  zip_file_t* entry = zip_fopen_index(archive, 0, 0);
  zip_fread(entry, content.data(), content.size());
  zip_fclose(entry);
  zip_close(archive);
  EXPECT_NE(content.find("the report's error"), std::string::npos);
  EXPECT_EQ(content.find(Value1), std::string::npos);
  EXPECT_EQ(content.find(Value2), std::string::npos);
  EXPECT_EQ(content.find(server.Url("http", "")), std::string::npos);
}

// Calls ZipText directly, without a server. Empty input must still give a readable archive with
// one entry of zero bytes, not an empty buffer.
TEST_F(BugReportSenderTest, AnEmptyTextZipsToOneEmptyEntry) {
  const auto bytes = BugReportSender::ZipText("", "log.txt");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
  EXPECT_EQ(stat.size, 0u);
  zip_close(archive);
}

TEST_F(BugReportSenderTest, ATextureArrivesAsAPngOfItsSize) {
  BugReportServer server(200, GoodAnswer);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  // Width and height differ, so an encoder that swapped them would fail the size checks. Pixel
  // values are not compared.
  auto texture = engine::MakeObject<engine::Texture2D>(1920, 1080);
  EXPECT_EQ(Await(BugReportSender::UploadTextureAsync(texture, "ref", "shot.png", "")), "https://reports.test/r/42");
  const auto forms = server.Forms();
  ASSERT_EQ(forms.size(), 1u);
  const ReceivedField& file = forms[0].at(5);
  EXPECT_EQ(file.contentType, BugReportSender::PngMime);
  auto decoded = engine::Texture2D::DecodeImage(reinterpret_cast<const uint8_t*>(file.content.data()), file.content.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), 1920);
  EXPECT_EQ(decoded->Height(), 1080);
}

// Each case must give an empty result and exactly one error, whether the fault lies in the status,
// the content or the length of the answer.
TEST_F(BugReportSenderTest, FailuresYieldNothingAndLogNoSecrets) {
  struct Case {
    const char* what;
    int status;
    std::string answer;
  };
  // The second answer starts with the error marker, so a search that took position 0 for not found
  // would miss it, and it echoes a configured value to test the log. The third also holds a valid
  // url, which must not win over the error. The last is one byte past the cap.
  const Case cases[] = {
      {"HTTP 500", 500, GoodAnswer},
      {"marker at index 0", 200, std::string("\"error\": \"bad key ") + Value1 + "\""},
      {"marker inside", 200, R"({"url": "https://reports.test/r/1", "error": "quota"})"},
      {"answer over the cap", 200, std::string(BugReportSender::MaxAnswerBytes + 1, 'x')},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the count of one error below belongs to this case alone.
    world.ClearLogs();
    BugReportServer server(c.status, c.answer);
    PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
    EXPECT_EQ(Await(BugReportSender::PostMessageAsync("m", "r")), "") << c.what;
    EXPECT_EQ(world.CountLogs(engine::LogType::Error), 1) << c.what;
    // Bounds each message, so a long answer cannot be copied whole into the log.
    for (const auto& m : world.Logs()) EXPECT_LE(m.text.size(), 400u) << c.what;
    ExpectNothingSecretLogged(server.Url("http", ""));
  }
}

// The stalled handler answers after 20 seconds at the latest, within the 30 seconds Await allows.
// A sender that ignored the time-out would thus yield the url and fail, so the empty result shows
// that the request was given up.
TEST_F(BugReportSenderTest, ARequestTimesOut) {
  BugReportServer server(200, GoodAnswer, /*stall=*/true);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  PlayerPrefs::SetInt(BugReportSender::TimeoutKey, 1);
  EXPECT_EQ(Await(BugReportSender::PostMessageAsync("m", "r")), "");
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "Bug report failed"));
}

// Destroys the world while a request is in flight, which the fixture's own world member would not
// allow.
TEST(BugReportSenderPlay, ARequestEndsCancelledWhenPlayStops) {
  BugReportServer server(200, GoodAnswer, /*stall=*/true);
  auto world = std::make_unique<engine::testing::TestWorld>();
  PlayerPrefs::SetString(BugReportSender::MessageEndpointKey, server.Url("http", "/message"));
  auto task = BugReportSender::PostMessageAsync("m", "r");
  // The server records a form before it stalls, so a non-empty list means the request has arrived
  // and is still unanswered.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.Forms().empty() && std::chrono::steady_clock::now() < until) world->Step();
  ASSERT_EQ(server.Forms().size(), 1u);
  EXPECT_FALSE(task.IsCompleted());
  // No frame can be stepped after this, so the task has to be completed by the teardown itself.
  world.reset();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), engine::OperationCanceledException);
}

// Steps by hand because Await would call GetResult itself and let the exception escape before it
// could be checked.
TEST_F(BugReportSenderTest, AScreenshotFailsHeadlessAndSendsNothing) {
  BugReportServer server(200, GoodAnswer);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  auto task = BugReportSender::UploadScreenshotAsync("ref", "comment", "shot.png");
  world.Step(2);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), engine::InvalidOperationException);
  EXPECT_TRUE(server.Forms().empty());
}

TEST_F(BugReportSenderTest, UnsetEndpointsSendNothing) {
  BugReportServer server(200, GoodAnswer);
  // Deleting the keys makes them unset whatever was stored before.
  PlayerPrefs::DeleteKey(BugReportSender::MessageEndpointKey);
  PlayerPrefs::DeleteKey(BugReportSender::UploadEndpointKey);
  EXPECT_EQ(Await(BugReportSender::PostMessageAsync("m", "r")), "");
  EXPECT_EQ(Await(BugReportSender::UploadTextAsync("t", "r", "k")), "");
  EXPECT_TRUE(server.Forms().empty());
  // One warning for each of the two sends; a missing endpoint counts as a warning, not an error.
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 2);
}

TEST_F(BugReportSenderTest, PlainHttpOffThisMachineIsRefusedUnsent) {
  PointAt("http://192.0.2.1/message", "http://192.0.2.1/upload");
  EXPECT_EQ(Await(BugReportSender::PostMessageAsync("m", "r")), "");
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "only https://"));
  ExpectNothingSecretLogged("192.0.2.1");
}

TEST_F(BugReportSenderTest, AnOversizedBodyThrowsUnsent) {
  BugReportServer server(200, GoodAnswer);
  PointAt(server.Url("http", "/message"), server.Url("http", "/upload"));
  // One byte over the limit. No frame is stepped before the completion check, so the size has to
  // be rejected within the call itself.
  auto task = BugReportSender::UploadFileAsync(std::vector<uint8_t>(BugReportSender::MaxBodyBytes + 1), "application/octet-stream",
                                               "r", "big.bin", "");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), engine::ArgumentException);
  EXPECT_TRUE(server.Forms().empty());
}

// A freshly made self-signed certificate for 127.0.0.1.
struct SelfSigned {
  // Both objects are created before the constructor body runs and are owned by this struct.
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  SelfSigned() {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // This is the certificate's own name object, so the entry added below changes the certificate
    // directly.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Using the subject as issuer makes the certificate self-signed. Signing comes last because
    // the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  // The certificate holds its own reference to the key, so releasing both here does not free the
  // key twice.
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

TEST_F(BugReportSenderTest, ASelfSignedHttpsServiceIsRefused) {
  // Declared before the server, so the certificate and key outlive it.
  SelfSigned credentials;
  // The arguments after the stall flag are forwarded to the SSL server's constructor, which is why
  // the flag is spelled out.
  BugReportServer<httplib::SSLServer> server(200, GoodAnswer, false, credentials.cert, credentials.key);
  PointAt(server.Url("https", "/message"), server.Url("https", "/upload"));
  EXPECT_EQ(Await(BugReportSender::PostMessageAsync("m", "r")), "");
  EXPECT_TRUE(server.Forms().empty());
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "Bug report failed"));
}

// Line breaks, quotes, slashes and pairs of dots are dropped, which leaves abcdefg; four dots are
// two pairs, which leaves nothing. An answer without a url gives an empty reference even if it has
// an id.
TEST(BugReportNames, UnsafeCharactersAreDropped) {
  EXPECT_EQ(BugReportSender::SafeName("a\r\nb\"c'd/e\\f..g"), "abcdefg");
  EXPECT_EQ(BugReportSender::SafeName("...."), "");
  EXPECT_EQ(BugReportSender::ExtractReference(R"({"url":"http://x.test/1"})"), "http://x.test/1");
  EXPECT_EQ(BugReportSender::ExtractReference(R"({"id": 3})"), "");
}

}  // namespace
}  // namespace game::debugconsole
