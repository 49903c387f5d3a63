/*
 * Shows real message boxes and lets a probe press a button in them, since Show returns only with
 * an answer. The probe also records the title, text, icon and buttons each box had, which are
 * checked after Show has returned.
 */
#include "platform/qt_message_service.h"

#include <gtest/gtest.h>

#include "support/modal_box_probe.h"

namespace densilab {
namespace {

using testing::ModalBoxProbe;

TEST(QtMessageService, TheQuestionAsksInSpanishWithYesAsDefault) {
  QtMessageService service;
  for (const QString& answer : {QStringLiteral("Sí"), QStringLiteral("No")}) {
    // A new probe for each answer, so `seen` counts this round's box alone.
    ModalBoxProbe probe;
    // The answer is set before Show, which would otherwise wait on a box nobody closes.
    probe.AnswerNext(answer);
    const MessageAnswer got =
        service.Show({"Seguro que quiere grabar 'tira' ?", "AVISO !", MessageIcon::Question});
    EXPECT_EQ(got, answer == "Sí" ? MessageAnswer::Yes : MessageAnswer::No);
    // Stops the test here if no box was seen, as the lines below index seen[0].
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].title, "AVISO !");
    EXPECT_EQ(probe.seen[0].text, "Seguro que quiere grabar 'tira' ?");
    EXPECT_EQ(probe.seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(probe.seen[0].buttons, (QStringList{"No", "Sí"}));
    EXPECT_EQ(probe.seen[0].defaultButton, "Sí");
  }
}

TEST(QtMessageService, AnExclamationHasTheOneButtonAceptar) {
  QtMessageService service;
  ModalBoxProbe probe;
  probe.AnswerNext("Aceptar");
  EXPECT_EQ(service.Show({"La unidad no esta preparada", "Drive no preparado",
                          MessageIcon::Exclamation}),
            MessageAnswer::Ok);
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_EQ(probe.seen[0].icon, QMessageBox::Warning);
  EXPECT_EQ(probe.seen[0].buttons, QStringList{"Aceptar"});
}

}  // namespace
}  // namespace densilab
