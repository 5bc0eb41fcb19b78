#pragma once
#include "loaded_program.h"

using ServicesTest = testsupport::LoadedProgramTest;
