#pragma once

namespace qv::sim {

// Receives an analyzer's progress, on the thread that runs the analysis.
class TradingConfigAnalyzerDelegate {
public:
    virtual ~TradingConfigAnalyzerDelegate() = default;

    // Asked before every report: a delegate that answers false receives none.
    virtual bool respondsToTradingConfigAnalyzerDidMakeProgress() const { return true; }
    // The part of the analysis done, in per cent (0 to 100).
    virtual void tradingConfigAnalyzerDidMakeProgress(double percent) = 0;
};

}  // namespace qv::sim
