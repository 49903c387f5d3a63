#pragma once

#include "platform/mounted_volumes.h"
#include "platform/qt_file_service.h"
#include "platform/qt_graph_output.h"
#include "support/fake_messages.h"
#include "ui/form1.h"

namespace densilab::testing {

// What a window test hands the window: recorded messages, the real files,
// graph output and volumes. A test may point `messages` or `volumes` at its own.
struct WindowServices {
  WindowServices() = default;
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  Form1Services For(const QString& startFolder) {
    return {messages, &files, &graph, volumes, startFolder};
  }

  FakeMessages fakeMessages;
  QtFileService files;
  QtGraphOutput graph;
  MountedVolumes mountedVolumes;
  MessageService* messages = &fakeMessages;
  const VolumeSource* volumes = &mountedVolumes;
};

}  // namespace densilab::testing
