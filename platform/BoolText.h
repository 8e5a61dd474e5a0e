#pragma once

#include <QString>

// Reads a stored boolean the way the system's files hold them: "True" or "False" in any case,
// or a number, non-zero being true. False (value unchanged) for any other text.
bool ReadBoolText(const QString& text, bool& value);
