// A web page set up as the plug-ins' host: plug-ins, script and local storage
// on, the harness bridge in every frame's window, script messages reported.
#pragma once

#include <QWebPage>

class HarnessBridge;

class HarnessPage : public QWebPage {
  Q_OBJECT

 public:
  HarnessPage(HarnessBridge* bridge, const QString& localStorageDir);

 protected:
  void javaScriptConsoleMessage(const QString& message, int lineNumber,
                                const QString& sourceID) override;
  void javaScriptAlert(QWebFrame* frame, const QString& message) override;

 private:
  void exposeBridge();

  HarnessBridge* m_bridge;
};
