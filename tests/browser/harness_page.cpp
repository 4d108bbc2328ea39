/*
 * Prepares a page before anything loads, then passes what its script says on to reportLine. Each
 * time the main frame's window object is cleared, the same bridge is added again, so its counts
 * carry on across navigations. The page does not own the bridge, which must outlive it.
 */
#include "harness_page.h"

#include <QWebFrame>
#include <QWebSettings>

#include "harness_bridge.h"
#include "report.h"

HarnessPage::HarnessPage(HarnessBridge* bridge, const QString& localStorageDir) : m_bridge(bridge) {
  QWebSettings* s = settings();
  s->setAttribute(QWebSettings::PluginsEnabled, true);
  s->setAttribute(QWebSettings::JavascriptEnabled, true);
  s->setAttribute(QWebSettings::LocalStorageEnabled, true);
  s->setLocalStoragePath(localStorageDir);
  setViewportSize(QSize(800, 600));
  // The window object is replaced on every navigation; the bridge must be in
  // place before the page's first script runs.
  connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &HarnessPage::exposeBridge);
}

void HarnessPage::exposeBridge() {
  mainFrame()->addToJavaScriptWindowObject(QStringLiteral("corvaneHarness"), m_bridge);
}

void HarnessPage::javaScriptConsoleMessage(const QString& message, int lineNumber,
                                           const QString& sourceID) {
  QString where = sourceID.section(QLatin1Char('/'), -1);
  if (lineNumber > 0) {
    where += QLatin1Char(':') + QString::number(lineNumber);
  }
  reportLine(QStringLiteral("console: ") + message +
             (where.isEmpty() ? QString() : QStringLiteral(" (") + where + QLatin1Char(')')));
}

// Replaces the library's message box, which would hold up an unattended run until someone closed
// it.
void HarnessPage::javaScriptAlert(QWebFrame*, const QString& message) {
  reportLine(QStringLiteral("alert: ") + message);
}
