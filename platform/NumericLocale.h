#pragma once

// Numbers are always written and read with "." whatever the user's locale. A GUI program calls
// this right after creating its application object, which sets the C locale from the environment.
void UseDotDecimalPoint();
