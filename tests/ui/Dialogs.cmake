list(APPEND UI_TEST_SOURCES
    ButtonTest.cpp
    DialogTest.cpp
    FileDialogTest.cpp
    HistoryTest.cpp
    InputLineTest.cpp
    LabelTest.cpp
    ListBoxTest.cpp
    MessageBoxTest.cpp
)
