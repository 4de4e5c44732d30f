// Shared by the window tests.
#pragma once
