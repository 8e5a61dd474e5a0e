#pragma once

#include <QIcon>
#include <QString>

class QToolButton;

// The pictures of the tool buttons, drawn by our own code (no picture files to install): one
// picture for each kind of command, by a short name ("zoom-in", "undo", "section-insert-1").
// An unknown name gets a neutral picture, never a text.

QIcon ToolPicture(const QString& kind);
// True when the kind has a picture of its own.
bool HasToolPicture(const QString& kind);
// Gives the button the picture of the kind and shows it without text; the button's text stays
// for its accessible name.
void GiveToolPicture(QToolButton* button, const QString& kind);
