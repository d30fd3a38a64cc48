// The numbers of one kind's pieces as one instanced draw takes them: a slot for each piece, in
// every part (each shape the kind draws) a matrix, its normal matrix and, where the part takes the
// piece's colour, an RGBA colour. Slots stay packed: taking one out moves the last one into its
// place, so that a draw of count instances draws exactly the pieces of the kind. What changed
// since it was last taken is the slots from first to last, or the whole buffer where slots came
// or went.

export const MatrixFloats = 16;
export const NormalFloats = 9;
export const ColourFloats = 4;

// The inverse of the transposed upper 3 × 3 of a column-major 4 × 4 matrix, column-major, into
// out at offset; a matrix without an inverse (a piece scaled to nothing) gives zeros.
export function normalMatrix (m, out, offset)
{
   const [a, b, c, d, e, f, g, h, i] = [m [0], m [1], m [2], m [4], m [5], m [6], m [8], m [9], m [10]];
   const A = e * i - f * h, B = f * g - d * i, C = d * h - e * g;
   const det  = a * A + b * B + c * C;
   const s    = det ? 1 / det : 0;
   const cofactors = [A, B, C, c * h - b * i, a * i - c * g, b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d];

   // The inverse's transpose is the cofactor matrix over the determinant.
   for (let k = 0; k < 9; ++ k)
      out [offset + k] = cofactors [k] * s;
}

export class InstanceBuffers
{
   // coloured: for each part, whether its instances take a colour.
   constructor (coloured)
   {
      this .strides = coloured .map (colour => MatrixFloats + NormalFloats + (colour ? ColourFloats : 0));
      this .data    = this .strides .map (stride => new Float32Array (stride * 8));
      this .owners  = [ ];
      this .whole   = true;
      this .first   = Infinity;
      this .last    = -1;
   }

   // What changed since the last call: null for nothing, { whole: true }, or { first, last }.
   takeChange ()
   {
      const change = this .whole ? { whole: true } : this .first <= this .last ? { first: this .first, last: this .last } : null;

      this .whole = false;
      this .first = Infinity;
      this .last  = -1;

      return change;
   }

   get changed ()
   {
      return this .whole || this .first <= this .last;
   }

   changedSlot (slot)
   {
      this .first = Math .min (this .first, slot);
      this .last  = Math .max (this .last, slot);
   }

   get count ()
   {
      return this .owners .length;
   }

   // A new slot at the end for owner, its numbers zero until written.
   add (owner)
   {
      const slot = this .owners .length;

      if ((slot + 1) * this .strides [0] > this .data [0] .length)
         this .data = this .data .map (data => grown (data, 2 * data .length));

      this .owners .push (owner);
      this .clear (slot);
      this .whole = true;

      return slot;
   }

   owner (slot)
   {
      return this .owners [slot];
   }

   // Writes a part's numbers: matrix, 16 numbers column-major, and colour, [r, g, b], or none.
   write (slot, part, matrix, colour = null)
   {
      const data   = this .data [part];
      const offset = slot * this .strides [part];

      data .set (matrix, offset);
      normalMatrix (matrix, data, offset + MatrixFloats);

      if (this .strides [part] > MatrixFloats + NormalFloats)
         data .set ([... (colour ?? [1, 1, 1]), 1], offset + MatrixFloats + NormalFloats);

      this .changedSlot (slot);
   }

   // A slot's numbers drawn as nothing: all zero.
   clear (slot)
   {
      this .data .forEach ((data, part) => data .fill (0, slot * this .strides [part], (slot + 1) * this .strides [part]));
      this .changedSlot (slot);
   }

   read (slot, part)
   {
      const stride = this .strides [part];
      const data   = this .data [part] .subarray (slot * stride, (slot + 1) * stride);
      const colour = stride > MatrixFloats + NormalFloats ? Array .from (data .subarray (MatrixFloats + NormalFloats, stride)) : null;

      return { matrix: Array .from (data .subarray (0, MatrixFloats)), normal: Array .from (data .subarray (MatrixFloats, MatrixFloats + NormalFloats)), colour };
   }

   // Takes the slot out; the owner of the last slot, moved into it, or null when it was the last.
   remove (slot)
   {
      const last = this .owners .length - 1;

      this .owners [slot] = this .owners [last];
      this .owners .pop ();
      this .whole = true;

      if (slot === last)
         return null;

      this .data .forEach ((data, part) =>
         data .copyWithin (slot * this .strides [part], last * this .strides [part], (last + 1) * this .strides [part]));

      return this .owners [slot];
   }
}

function grown (data, length)
{
   const copy = new Float32Array (length);

   copy .set (data);

   return copy;
}
