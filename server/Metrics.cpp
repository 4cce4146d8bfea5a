/*
 * Collects request, replay check and refusal counts and writes them out as Prometheus text.
 * Request and Verification update their tables under one mutex, the simple counters are atomics,
 * and Text reads both. The gauges are not kept here: the caller passes their current values to
 * Text.
 */
#include "Metrics.h"

#include <cstdio>

namespace lbserver {

namespace {

// A newly served path must be added here, or it is counted as "other".
const char* const KNOWN_PATHS[] = {
    "/send_score", "/get_send_score_three_tab", "/get_more_rank", "/health", "/metrics", "/send_replay"};

// Returns only fixed names, so the label needs no escaping in the output.
std::string Label(const std::string& path) {
    for (const char* known : KNOWN_PATHS) {
        if (path == known) return path;
    }
    return "other";
}

// 17 significant digits bring back the exact double when read: 0.1 is written as
// 0.10000000000000001, and 1 as 1. The longest such text fits in 32 characters.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Call once per metric, before its samples.
void Header(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

void Metrics::Request(const std::string& path, int status, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{Label(path), status}];
    // Buckets are cumulative, so a duration is added to each one whose bound it does not exceed:
    // 0.003 s counts in the nine from 0.005 up. Over 2.5 s it counts in none and shows only under
    // +Inf.
    for (size_t i = 0; i < BUCKETS.size(); ++i) {
        if (seconds <= BUCKETS[i]) ++buckets_[i];
    }
    ++durations_;
    durationSum_ += seconds;
}

// The outcome is used as an index, so its value must stay below VERIFY_OUTCOMES. A replay refused
// by a busy queue comes with 0 CPU seconds.
void Metrics::Verification(VerifyOutcome outcome, double cpuSeconds) {
    std::lock_guard lock(mutex_);
    ++verifications_[static_cast<size_t>(outcome)];
    verifyCpuSeconds_ += cpuSeconds;
}

std::string Metrics::Text(int connectionsOpen, Checks checks) const {
    std::string out;
    // Held to the end, so the histogram's buckets, sum and count belong together. The atomics can
    // still move while the text is built.
    std::lock_guard lock(mutex_);
    Header(out, "mirrowen_requests_total", "counter", "Requests answered, by path and status.");
    // A path and status pair appears only once it has been counted.
    for (const auto& [key, count] : requests_) {
        out += "mirrowen_requests_total{path=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
               "\"} " + std::to_string(count) + "\n";
    }
    Header(out, "mirrowen_request_duration_seconds", "histogram", "Time from a whole request to its answer.");
    for (size_t i = 0; i < BUCKETS.size(); ++i) {
        out += "mirrowen_request_duration_seconds_bucket{le=\"" + Number(BUCKETS[i]) + "\"} " +
               std::to_string(buckets_[i]) + "\n";
    }
    // The +Inf bucket holds every duration, so it must equal the count below.
    out += "mirrowen_request_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(durations_) + "\n";
    out += "mirrowen_request_duration_seconds_sum " + Number(durationSum_) + "\n";
    out += "mirrowen_request_duration_seconds_count " + std::to_string(durations_) + "\n";
    Header(out, "mirrowen_store_errors_total", "counter", "Requests the store failed (answered 503).");
    out += "mirrowen_store_errors_total " + std::to_string(storeErrors_.load()) + "\n";
    Header(out, "mirrowen_rate_limited_total", "counter", "Requests refused by the per-address limit.");
    out += "mirrowen_rate_limited_total " + std::to_string(rateLimited_.load()) + "\n";
    Header(out, "mirrowen_connections_refused_total", "counter",
           "Connections closed at once, over the per-address or total cap.");
    out += "mirrowen_connections_refused_total " + std::to_string(connectionsRefused_.load()) + "\n";
    Header(out, "mirrowen_connections_open", "gauge", "Client connections open now.");
    out += "mirrowen_connections_open " + std::to_string(connectionsOpen) + "\n";
    Header(out, "mirrowen_verifications_total", "counter",
           "Replays handed in, by the outcome of their check.");
    // Writes all outcomes, those still at 0 too, so each series exists from the start.
    for (int i = 0; i < VERIFY_OUTCOMES; ++i) {
        out += std::string("mirrowen_verifications_total{outcome=\"") +
               OutcomeLabel(static_cast<VerifyOutcome>(i)) + "\"} " +
               std::to_string(verifications_[static_cast<size_t>(i)]) + "\n";
    }
    Header(out, "mirrowen_verification_cpu_seconds_total", "counter", "CPU time the replay checker used.");
    out += "mirrowen_verification_cpu_seconds_total " + Number(verifyCpuSeconds_) + "\n";
    Header(out, "mirrowen_verifications_running", "gauge", "Replay checks running now.");
    out += "mirrowen_verifications_running " + std::to_string(checks.running) + "\n";
    Header(out, "mirrowen_verifications_waiting", "gauge", "Replay checks waiting for a worker.");
    out += "mirrowen_verifications_waiting " + std::to_string(checks.waiting) + "\n";
    return out;
}

}  // namespace lbserver
