list(APPEND UI_TEST_SOURCES
    Cp437Test.cpp
    TerminalFrameTest.cpp
)
