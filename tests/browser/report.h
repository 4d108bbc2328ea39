// Every line the harness prints goes out at once, so that the lines before a
// crash of the browser still reach the test log.
#pragma once

#include <QString>

void reportLine(const QString& line);
