/*
 * Solves the direct and inverse geodesic problems on the ellipsoid by iterating Vincenty's
 * formulae on an auxiliary sphere. Direct refines the spherical arc σ from a distance, and Inverse
 * refines the spherical longitude difference λ; both stop when a step changes the value by less
 * than kTolerance. Reduced, Coefficients and DeltaSigma are shared by both solvers. Midpoint
 * chains Inverse and then Direct with half the distance.
 */
#include "Geodesy.h"

#include <cmath>
#include <numbers>

namespace qbgeodesy {

namespace {

// The semi-minor axis b = a(1 − f). Every distance is scaled by it: s = bA(σ − Δσ).
constexpr double kPolarRadius = kEquatorialRadius * (1.0 - kFlattening);
constexpr double kDegree = std::numbers::pi / 180.0;
// Stopping step for both iterations, in radians of σ or λ.
constexpr double kTolerance = 1e-12;
// Bounds each loop. Direct keeps its last estimate when the cap is reached, while Inverse reports
// converged = false.
constexpr int kMaxIterations = 200;

// Degrees into 0..360.
double Azimuth(double radians) {
    // std::fmod keeps the sign of its argument, so −π/2 gives −90, which the next step turns into
    // 270.
    double degrees = std::fmod(radians / kDegree, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    // A tiny negative value plus 360 can round to exactly 360.0 (−1e-15 + 360 does), so the result
    // stays in [0, 360).
    return degrees == 360.0 ? 0.0 : degrees;
}

// Degrees into -180..180.
double Longitude(double degrees) {
    // std::remainder rounds the quotient to the nearest integer, with ties to even. For example,
    // 190 gives −170, and 540 gives 540 − 2·360 = −180, which the next line turns into 180.
    double lon = std::remainder(degrees, 360.0);
    return lon == -180.0 ? 180.0 : lon;
}

// Reduced latitude: sine and cosine of atan((1 - f) tan(lat)), exact at the poles too.
void Reduced(double lat, double& sinU, double& cosU) {
    // Using atan2 instead of atan of a tangent avoids the infinite tan(90°). At lat = 90, cos is
    // about 0 and u comes out as π/2.
    const double u =
        std::atan2((1.0 - kFlattening) * std::sin(lat * kDegree), std::cos(lat * kDegree));
    sinU = std::sin(u);
    cosU = std::cos(u);
}

// Vincenty's A and B coefficients for the squared parameter u² of the auxiliary sphere.
void Coefficients(double cos2Alpha, double& a, double& b) {
    // u² = cos²α (a² − b²) / b², the second eccentricity squared scaled by the equatorial-crossing
    // azimuth.
    const double u2 = cos2Alpha *
                      (kEquatorialRadius * kEquatorialRadius - kPolarRadius * kPolarRadius) /
                      (kPolarRadius * kPolarRadius);
    a = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
    b = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
}

// Δσ, the ellipsoidal correction to the spherical arc. Direct adds it to s/(bA) on each step, and
// Inverse subtracts it from σ to get the distance.
double DeltaSigma(double b, double sinSigma, double cosSigma, double cos2SigmaM) {
    const double c2 = cos2SigmaM * cos2SigmaM;
    return b * sinSigma *
           (cos2SigmaM + b / 4 *
                             (cosSigma * (-1 + 2 * c2) -
                              b / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * c2)));
}

} // namespace

// NaN and infinities fail std::isfinite. The bounds are inclusive, so (90, 180) is valid.
bool IsValid(GeoPoint p) {
    return std::isfinite(p.lat) && std::isfinite(p.lon) && std::fabs(p.lat) <= 90.0 &&
           std::fabs(p.lon) <= 180.0;
}

DirectResult Direct(GeoPoint start, double azimuth, double distance) {
    double sinU1 = 0, cosU1 = 0;
    Reduced(start.lat, sinU1, cosU1);
    const double alpha1 = azimuth * kDegree;
    const double sinAlpha1 = std::sin(alpha1);
    const double cosAlpha1 = std::cos(alpha1);
    // σ1 is the arc on the auxiliary sphere from the equator crossing to the start.
    const double sigma1 = std::atan2(sinU1, cosU1 * cosAlpha1);
    // sin α is the azimuth at the equator crossing, which is constant along the geodesic (cos U ·
    // sin α1).
    const double sinAlpha = cosU1 * sinAlpha1;
    const double cos2Alpha = 1 - sinAlpha * sinAlpha;
    double a = 0, b = 0;
    Coefficients(cos2Alpha, a, b);

    // First estimate: the spherical arc with no correction. A negative distance gives a negative
    // σ, which walks the other way.
    const double sigma0 = distance / (kPolarRadius * a);
    double sigma = sigma0;
    double sinSigma = 0, cosSigma = 0, cos2SigmaM = 0;
    // Fixed-point iteration σ ← σ0 + Δσ(σ). Its trigonometric values belong to the σ before the
    // last step.
    for (int i = 0; i < kMaxIterations; ++i) {
        cos2SigmaM = std::cos(2 * sigma1 + sigma);
        sinSigma = std::sin(sigma);
        cosSigma = std::cos(sigma);
        const double next = sigma0 + DeltaSigma(b, sinSigma, cosSigma, cos2SigmaM);
        const bool done = std::fabs(next - sigma) < kTolerance;
        sigma = next;
        if (done)
            break;
    }
    // Recomputed from the final σ, because the loop's values came from the previous estimate.
    cos2SigmaM = std::cos(2 * sigma1 + sigma);
    sinSigma = std::sin(sigma);
    cosSigma = std::cos(sigma);

    const double x = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double lat2 = std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1,
                                   (1 - kFlattening) * std::sqrt(sinAlpha * sinAlpha + x * x));
    const double lambda =
        std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double c = kFlattening / 16 * cos2Alpha * (4 + kFlattening * (4 - 3 * cos2Alpha));
    // Turns the spherical longitude difference λ into the ellipsoidal difference L.
    const double l =
        lambda - (1 - c) * kFlattening * sinAlpha *
                     (sigma + c * sinSigma *
                                  (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
    DirectResult result;
    result.end.lat = lat2 / kDegree;
    result.end.lon = Longitude(start.lon + l / kDegree);
    // The back azimuth at the end point, from sin α and −x.
    result.finalAzimuth = Azimuth(std::atan2(sinAlpha, -x));
    return result;
}

InverseResult Inverse(GeoPoint from, GeoPoint to) {
    InverseResult result;
    // Wrapped before use, so going from lon 170 to −170 gives a difference of 20°, not −340°.
    const double l = Longitude(to.lon - from.lon) * kDegree;
    double sinU1 = 0, cosU1 = 0, sinU2 = 0, cosU2 = 0;
    Reduced(from.lat, sinU1, cosU1);
    Reduced(to.lat, sinU2, cosU2);

    // First guess: the spherical λ equals the ellipsoidal L.
    double lambda = l;
    double sinLambda = 0, cosLambda = 0, sinSigma = 0, cosSigma = 0, sigma = 0;
    double cos2Alpha = 0, cos2SigmaM = 0;
    bool converged = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        if (sinSigma == 0) {
            // The same point (or both poles' antipodes, which the check above excludes).
            result.converged = true;
            // Returns the default result, with distance 0 and both azimuths 0.
            return result;
        }
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cos2Alpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos²α is 0 and the term vanishes.
        cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0;
        const double c = kFlattening / 16 * cos2Alpha * (4 + kFlattening * (4 - 3 * cos2Alpha));
        const double next =
            l + (1 - c) * kFlattening * sinAlpha *
                    (sigma + c * sinSigma *
                                 (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // Near the antipode λ runs past π and the iteration has no fixed point.
        if (std::fabs(next) > std::numbers::pi)
            return result;
        const bool done = std::fabs(next - lambda) < kTolerance;
        lambda = next;
        if (done) {
            converged = true;
            break;
        }
    }
    // After kMaxIterations without convergence, result.converged stays false and the other fields
    // stay 0.
    if (!converged)
        return result;
    // The azimuths use the final λ. σ, cos²α and cos 2σm come from the last loop step, which
    // differs by less than kTolerance.
    sinLambda = std::sin(lambda);
    cosLambda = std::cos(lambda);

    double a = 0, b = 0;
    Coefficients(cos2Alpha, a, b);
    result.converged = true;
    result.distance = kPolarRadius * a * (sigma - DeltaSigma(b, sinSigma, cosSigma, cos2SigmaM));
    result.initialAzimuth =
        Azimuth(std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda));
    result.finalAzimuth =
        Azimuth(std::atan2(cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda));
    return result;
}

// The halfway point by distance, found by going half the inverse distance along the initial
// azimuth from a. `middle` is left untouched when this returns false.
bool Midpoint(GeoPoint a, GeoPoint b, GeoPoint& middle) {
    const InverseResult line = Inverse(a, b);
    if (!line.converged)
        return false;
    middle = Direct(a, line.initialAzimuth, line.distance / 2).end;
    return true;
}

} // namespace qbgeodesy
