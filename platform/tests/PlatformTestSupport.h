#pragma once

// Creates the one application object the widget tests of this program need.
void EnsureApplication();
