#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

// What the client tells about a run. A header (data folder, build type), then one section per part of
// the client, each filled by the code that owns it and printed in the order they were added, then the
// status line. Errors go to their own stream, one line each.
class ClientReport {
public:
    class Section {
    public:
        explicit Section(std::string title) : m_title(std::move(title)) {}

        // The section's one-line summary, printed after its title.
        Section& Summary(std::string text);
        // A further line, always printed.
        Section& Line(std::string text);
        // A line printed only with --verbose.
        Section& Detail(std::string text);

    private:
        friend class ClientReport;

        std::string m_title;
        std::string m_summary;
        std::vector<std::string> m_lines;
        std::vector<std::string> m_details;
    };

    // Without a data folder (the run never started) the report is its errors alone.
    ClientReport(std::filesystem::path dataFolder, bool verbose);

    // The new section; references stay valid while the report lives.
    Section& AddSection(std::string title);
    void SetStatus(std::string status) { m_status = std::move(status); }
    // An error line, with an optional hint line after it; line breaks in either are escaped.
    void Error(const std::string& message, const std::string& hint = {});
    bool HasErrors() const { return !m_errors.empty(); }

    // Writes the report to `out` and the errors to `err`; false when `out` could not take all of it.
    bool Write(std::FILE* out, std::FILE* err) const;

    // The build type this client was compiled as.
    static const char* BuildType();

private:
    std::filesystem::path m_dataFolder;
    bool m_verbose;
    std::deque<Section> m_sections;
    std::string m_status;
    std::vector<std::string> m_errors;
};
