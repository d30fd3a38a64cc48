// Which pieces of a shown world newer piece lines change.

// The pieces kept at the start and at the end when the world goes from the lines before to the
// lines after, or null when making most pieces anew would cost more than loading the file anew
// (unless always: lines that come without a file). keeps (i) says whether the piece of before [i]
// may stay when its line does; in a world of stand-ins a changed piece may be an instance, which
// costs as much as eight stand-ins.
export function planUpdate (before, after, keeps, standIns, always = false)
{
   let kept = 0;

   while (kept < before .length && kept < after .length && before [kept] === after [kept] && keeps (kept))
      ++ kept;

   let keptAtEnd = 0;

   while (keptAtEnd < before .length - kept && keptAtEnd < after .length - kept &&
          before [before .length - 1 - keptAtEnd] === after [after .length - 1 - keptAtEnd] &&
          keeps (before .length - 1 - keptAtEnd))
   {
      ++ keptAtEnd;
   }

   const changed = Math .max (before .length, after .length) - kept - keptAtEnd;

   if (!always && (changed > kept + keptAtEnd || (standIns && 8 * changed > after .length)))
      return null;

   return { kept, keptAtEnd };
}

// Pieces being made in batches from lines that newer lines replaced: the shown ones whose lines
// changed are made anew in place when they are few, otherwise every piece from the first changed
// one on is taken out, to be made again. restyle: the indices to make anew; keep: how many stay.
export function planCatchUp (shown, lines)
{
   const changed = [ ];

   for (let i = 0; i < shown .length; ++ i)
   {
      if (shown [i] !== lines [i])
         changed .push (i);
   }

   if (!changed .length || (changed .length <= 100 && changed .at (-1) < lines .length))
      return { restyle: changed, keep: shown .length };

   return { restyle: [ ], keep: changed [0] };
}
