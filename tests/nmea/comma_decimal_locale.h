#pragma once
// Switches the C library of the test process to a locale that writes decimals with a
// comma, as Qt does on a Russian or German Windows, and back to "C" on destruction.

#include <clocale>

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "ru_RU.utf8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
                m_active = true;
                return;
            }
        }
        std::setlocale(LC_ALL, "C");
    }
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, "C"); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
};
