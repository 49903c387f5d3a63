/*
 * Checks the machine-readable side of the record's commands and the bytes they take in and put
 * out. One test builds two processors and compares the fields of `status --json` with the exit
 * code of the plain listing and with the strip number in an exported CSV. Another replaces
 * standard output with a stream that accepts nothing, and the last feeds malformed UTF-8 and
 * bidirectional controls through a note and a name. The StatusJson tests run on both backends, the
 * failing output on the CommandLineErrors fixture.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <streambuf>

#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

using testing::CommandLineErrors;
using testing::CommandLineTest;

class StatusJson : public CommandLineTest {};

// Monday 9 November: Sala 1 warns on a strip without an action, "Sala "2""
// has no strip. The JSON says per processor what the text says, with the
// same exit code.
TEST_P(StatusJson, IsOneValidObjectPerProcessorWithTheSameExitCode) {
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.19");
  // 0.12 above the five strips before it, which is enough for a warning.
  AddStrip(9, "1.31");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
  // The quotes in the name have to be escaped in the JSON; left bare, they would break the parse
  // below.
  ASSERT_EQ(Run({"processors", "add", "Sala 2 \"B\""}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"export", "--csv", "-"}), kExitInControl) << err.str();
  const std::string csv = out.str();
  // The strip number is the last field of the last row, and rows end in two characters. If the
  // text has size n and ends in ",6" and that line end, the comma is at n-4, so the cut starts at
  // n-3 and is (n-2)-(n-4)-1 = 1 long: "6".
  const std::string lastNumber = csv.substr(csv.rfind(',', csv.size() - 3) + 1, csv.size() - 2 - csv.rfind(',', csv.size() - 3) - 1);
  now = "2026-11-09T12:00:00";
  const int plain = Run({"status"});
  EXPECT_EQ(plain, kExitWarning);
  // Sala 2 has no strips and a code of its own, but the warning of Sala 1 outranks it in both
  // forms.
  EXPECT_EQ(Run({"status", "--json"}), plain);
  QJsonParseError parse;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &parse);
  ASSERT_EQ(parse.error, QJsonParseError::NoError) << out.str();
  const QJsonArray all = json.array();
  ASSERT_EQ(all.size(), 2) << out.str();
  const QJsonObject one = all[0].toObject();
  EXPECT_EQ(one["procesadora"].toString(), "Sala 1");
  const QJsonObject last = one["ultima_tira"].toObject();
  EXPECT_EQ(QString::number(last["numero"].toInteger()).toStdString(), lastNumber);
  EXPECT_EQ(last["fecha"].toString(), "2026-11-09T08:00:00");
  EXPECT_EQ(last["archivo"].toString(), "d09.qcw");
  EXPECT_EQ(one["estado"].toString(), QString::fromUtf8("atención"));
  EXPECT_EQ(one["codigo"].toInt(), kExitWarning);
  EXPECT_EQ(one["tira_de_hoy"].toString(), QString::fromUtf8("sí"));
  EXPECT_EQ(one["sin_accion"].toInt(), 1);
  EXPECT_FALSE(one.contains("sede"));
  const QJsonObject two = all[1].toObject();
  EXPECT_EQ(two["procesadora"].toString(), "Sala 2 \"B\"");
  // isNull is false for an absent key, so the key must be there with an explicit null.
  EXPECT_TRUE(two["ultima_tira"].isNull());
  EXPECT_EQ(two["estado"].toString(), "sin tiras");
  EXPECT_EQ(two["codigo"].toInt(), kExitNoReference);
  EXPECT_EQ(two["tira_de_hoy"].toString(), "no");
  EXPECT_EQ(two["sin_accion"].toInt(), 0);
  // To standard output, the CSV alone: its header, then the rows.
  EXPECT_TRUE(csv.starts_with("procesadora,fecha,")) << csv;
  // "-" means standard output and must not end up as a file of that name.
  EXPECT_EQ(files.files.count("-"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatusJson, ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

// A standard output that takes nothing (closed, a full disk).
struct RefusingBuffer : std::streambuf {
  // No buffer is ever set, so each character written comes here, and eof makes the stream record a
  // failure.
  int overflow(int) override { return traits_type::eof(); }
};

TEST_F(CommandLineErrors, AnOutputThatCannotBeWrittenIsAFailure) {
  MakeEmptyRecord();
  RefusingBuffer refusing;
  std::ostream full(&refusing);
  const testing::FixedClock clock("2026-11-29T12:00:00");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"densilab-registro", "--help"}, {"densilab-registro", "status"},
        {"densilab-registro", "export", "--csv", "-"}}) {
    SCOPED_TRACE(args[1]);
    // RunRecordCommand is called directly, so err is emptied by hand; otherwise the exact
    // comparison below would also see the message of the previous round.
    err.str("");
    RecordServices services{files, source, full, err, clock, false, folder.filePath("r.sqlite").toStdString()};
    EXPECT_EQ(RunRecordCommand(args, services), kExitRefused);
    EXPECT_EQ(err.str(), "densilab-registro: no se pudo escribir la salida estándar (cerrada o sin espacio)\n");
  }
}

// Bytes that are not UTF-8 are refused, named by their option, before
// anything is stored; a bidirectional control is shown escaped.
TEST_P(StatusJson, BadUtf8IsRefusedAndBidiControlsShowEscaped) {
  AddStrip(2, "1.19");
  ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
  // The position counts bytes from 1: c, a, f, then 0xE9 as the fourth.
  EXPECT_EQ(Run({"strips", "note", "--processor", "P", "--strip", "1", "--text", "caf\xe9"}), kExitUsage);
  EXPECT_EQ(err.str(), "densilab-registro: --text: el byte 0xE9 de la posición 4 no es UTF-8 (escríbalo en UTF-8)\n");
  // This value follows no option, so it is named by its place on the command line. It is third in
  // this list, so the 5 also counts what Run puts before it.
  EXPECT_EQ(Run({"processors", "add", "Sala \xff"}), kExitUsage);
  EXPECT_NE(err.str().find("el argumento 5: el byte 0xFF"), std::string::npos) << err.str();
  // 0xC3 opens a two-byte sequence that the text ends without completing. The value is joined with
  // "=", and the option is still the name reported.
  EXPECT_EQ(Run({"strips", "note", "--processor", "P", "--strip", "1", "--text=a\xc3"}), kExitUsage);
  EXPECT_NE(err.str().find("--text: el byte 0xC3"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"log"}), kExitInControl);
  EXPECT_EQ(out.str().find("nota"), std::string::npos) << "a refused note was stored: " << out.str();

  ASSERT_EQ(Run({"strips", "note", "--processor", "P", "--strip", "1", "--text", "abc\u202edef\u2066\u200f"}),
            kExitInControl)
      << err.str();
  ASSERT_EQ(Run({"strips", "--processor", "P"}), kExitInControl);
  // The doubled backslashes look for the escape spelled out in plain characters; the next check
  // makes sure the raw control is not printed as well.
  EXPECT_NE(out.str().find("abc\\u202edef\\u2066\\u200f"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("\u202e"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace densilab
