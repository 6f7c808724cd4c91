#pragma once

namespace Klotan {
class KlotanPieceInterface;
}

namespace KloGumo::Field {

// What the mixed field asks of its player's piece operation: the four-block piece model of
// the current piece record, or null while that record is a blob piece. The operation lives
// in a higher library, so the field reaches it only through this interface.
class IFallingBlockSource {
public:
    virtual ~IFallingBlockSource() = default;
    [[nodiscard]] virtual const Klotan::KlotanPieceInterface* GetCurrentBlockPiece() const = 0;
};

}  // namespace KloGumo::Field
