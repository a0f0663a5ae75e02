/*
 * Gathers what a run has to say in memory and prints it in one go. Sections are filled through
 * setters that return the section itself, so calls can be chained, while errors collect in a list
 * of their own. Nothing reaches a stream until Write, which first builds the whole report text,
 * sends it to one stream and then sends the errors to the other.
 */
#include "app/ClientReport.h"

#include <utility>

#include "platform/runtime/Text.h"

ClientReport::Section& ClientReport::Section::Summary(std::string text) {
    m_summary = std::move(text);
    return *this;
}

ClientReport::Section& ClientReport::Section::Line(std::string text) {
    m_lines.push_back(std::move(text));
    return *this;
}

ClientReport::Section& ClientReport::Section::Detail(std::string text) {
    m_details.push_back(std::move(text));
    return *this;
}

ClientReport::ClientReport(std::filesystem::path dataFolder, bool verbose)
    : m_dataFolder(std::move(dataFolder)), m_verbose(verbose) {}

ClientReport::Section& ClientReport::AddSection(std::string title) {
    // A deque keeps references to its elements valid when another is added at the end, so a caller
    // can go on filling an earlier section.
    return m_sections.emplace_back(std::move(title));
}

void ClientReport::Error(const std::string& message, const std::string& hint) {
    // Errors carry outside text (names, values, runtime messages): each stays one line.
    m_errors.push_back("tavrix: " + Runtime::EscapeControls(message));
    if (!hint.empty()) {
        m_errors.push_back("hint: " + Runtime::EscapeControls(hint));
    }
}

const char* ClientReport::BuildType() {
    return TAVRIX_BUILD_TYPE;
}

bool ClientReport::Write(std::FILE* out, std::FILE* err) const {
    std::string text;
    if (!m_dataFolder.empty()) {
        text = "tavrix headless client, " + std::string(BuildType()) + " build\n";
        text += "data folder: " + m_dataFolder.string() + "\n";
    }
    for (const Section& section : m_sections) {
        text += section.m_title + ":";
        // Title "result" with summary "won" gives "result: won"; without a summary the line ends
        // at the colon.
        text += section.m_summary.empty() ? "\n" : " " + section.m_summary + "\n";
        for (const std::string& line : section.m_lines) {
            text += "  " + line + "\n";
        }
        if (m_verbose) {
            for (const std::string& line : section.m_details) {
                text += "  " + line + "\n";
            }
        }
    }
    if (!m_status.empty()) {
        text += "status: " + m_status + "\n";
    }
    // An empty text counts as written. Otherwise the flush belongs to the test, since buffered
    // output may fail only when it is pushed out.
    const bool written =
        text.empty() || (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out));
    // The errors are printed even when the report itself could not be written.
    for (const std::string& line : m_errors) {
        std::fprintf(err, "%s\n", line.c_str());
    }
    std::fflush(err);
    return written;
}
