// The object through which page script reports to the harness; pages see it
// as window.corvaneHarness (checks.js wraps it).
#pragma once

#include <QObject>
#include <QString>

class HarnessBridge : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE void check(const QString& name, bool passed, const QString& detail);
  Q_INVOKABLE void note(const QString& text);
  Q_INVOKABLE void done();
  // The threads of the browser's process now, for pages that check that the
  // plug-in's threads end with their page.
  Q_INVOKABLE int threadCount() const;

  int checkCount() const { return m_checks; }
  int failureCount() const { return m_failures; }
  bool isDone() const { return m_done; }

 signals:
  void finished();

 private:
  int m_checks = 0;
  int m_failures = 0;
  bool m_done = false;
};
