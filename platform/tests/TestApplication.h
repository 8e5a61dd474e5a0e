#pragma once

// Creates the one application object of the platform tests, once, for the widget tests.
void EnsureApplication();
